#include "engine/storage/WebFiles.h"

#include "engine/log/Log.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The browser's side: emscripten's IDBFS file system, whose syncfs copies a mounted folder between
// memory and IndexedDB (true: into memory; false: out to IndexedDB). Errors come back as a 0.
EM_JS(void, KestruneWebFilesStartMount, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    try
    {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    }
    catch (error)
    {
        _KestruneWebFilesMounted(0);
        return;
    }
    FS.syncfs(
        true, function(error) { _KestruneWebFilesMounted(error ? 0 : 1); });
});
EM_JS(void, KestruneWebFilesStartSync, (), {
    FS.syncfs(
        false, function(error) { _KestruneWebFilesSynced(error ? 0 : 1); });
});
#endif

namespace Engine::WebFiles
{
namespace
{
struct State
{
    std::function<void(bool)> onReady;
    bool mounting = false;
    bool mounted = false;
    bool syncing = false;
    bool syncAgain = false;
    int started = 0;
    int failed = 0;
};

State& Files()
{
    static State state;
    return state;
}

void StartSync()
{
    State& s = Files();
    s.syncing = true;
    s.syncAgain = false;
    ++s.started;
#if defined(__EMSCRIPTEN__)
    KestruneWebFilesStartSync();
#endif
}
} // namespace

void Mount(const std::filesystem::path& folder, std::function<void(bool mounted)> onReady)
{
    State& s = Files();
    if (s.mounting || s.mounted)
    {
        Log::Warning("Web files: " + folder.string() +
                     " is not mounted: the lasting folder is mounted already");
        return;
    }
#if defined(__EMSCRIPTEN__)
    s.mounting = true;
    s.onReady = std::move(onReady);
    KestruneWebFilesStartMount(folder.c_str());
#else
    (void)folder;
    s.mounted = true;
    if (onReady) onReady(true);
#endif
}

bool IsMounted()
{
    return Files().mounted;
}

void Sync()
{
    State& s = Files();
    if (!s.mounted) return;
    if (s.syncing)
        s.syncAgain = true;
    else
        StartSync();
}

bool IsSyncing()
{
    return Files().syncing;
}

int SyncsStarted()
{
    return Files().started;
}

int SyncsFailed()
{
    return Files().failed;
}
} // namespace Engine::WebFiles

// Called back by the browser's script when a mount or a copy ends (1 for success).
extern "C"
{
#if defined(__EMSCRIPTEN__)
    EMSCRIPTEN_KEEPALIVE
#endif
    void KestruneWebFilesMounted(int ok)
    {
        using namespace Engine;
        auto& s = WebFiles::Files();
        s.mounting = false;
        // Even a failed load leaves a usable folder (of this page only): the stores still open there.
        s.mounted = ok != 0;
        if (ok == 0)
            Log::Warning(
                "Web files: the browser's IndexedDB cannot be used: saves last until the page is closed");
        auto onReady = std::move(s.onReady);
        if (onReady) onReady(ok != 0);
    }

#if defined(__EMSCRIPTEN__)
    EMSCRIPTEN_KEEPALIVE
#endif
    void KestruneWebFilesSynced(int ok)
    {
        using namespace Engine;
        auto& s = WebFiles::Files();
        s.syncing = false;
        if (ok == 0)
        {
            ++s.failed;
            Log::Warning("Web files: a copy to the browser's IndexedDB failed; the next save tries again");
        }
        if (s.syncAgain) WebFiles::StartSync();
    }
}
