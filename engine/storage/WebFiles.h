#pragma once

#include <filesystem>
#include <functional>

namespace Engine
{
// The browser build's lasting files: a folder of the in-memory file system backed by the page's
// IndexedDB (emscripten's IDBFS). The front end mounts it once at start, before the stores open; the
// flat store file then copies every commit to IndexedDB. On the desktop there is nothing to mount or
// copy: Mount calls back at once, and a copy only counts as started until its end is reported.
namespace WebFiles
{
// Mounts IndexedDB at `folder` (created when missing) and loads the files it kept from earlier visits
// into it, then calls `onReady` with true; with false, and a warning, when the browser has no
// IndexedDB (a private window may refuse it): the folder then lasts for this page only. In the browser
// `onReady` runs later, from the browser's event loop; a second call is refused with a warning.
void Mount(const std::filesystem::path& folder, std::function<void(bool mounted)> onReady);
// True once a Mount has finished loading.
bool IsMounted();
// Starts copying the mounted folder to IndexedDB, in the background. A call while a copy runs is
// folded into one more copy after it, so the last commit always reaches IndexedDB. Does nothing
// before Mount has finished.
void Sync();
// True while a copy to IndexedDB runs (a commit made now is copied after it).
bool IsSyncing();
// Copies started since start-up, and those of them that failed: for tests and the log.
int SyncsStarted();
int SyncsFailed();
} // namespace WebFiles
} // namespace Engine

// The browser's script reports the end of a mount or of a copy here (1 for success, 0 for a failure).
extern "C" void KestruneWebFilesMounted(int ok);
extern "C" void KestruneWebFilesSynced(int ok);
