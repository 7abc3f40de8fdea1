#pragma once

#include <filesystem>
#include <string>

namespace Kestrune::App
{
struct HostOptions;

// Checks a --data-dir value before the stores open it: an existing folder must be readable (one that
// cannot be written is played from, the stores warn), a missing one is created. False with `error` set (one
// line) otherwise.
bool PrepareDataFolder(const std::string& path, std::string& error);

// Ownership of a data folder for the life of the process: an exclusive lock on its lock file, which
// the kernel releases when the process ends, a crash included (a lock left by a dead process is
// simply taken). The file holds the owner's process id, only for the message a second process prints.
class DataFolderLock
{
public:
    static constexpr const char* FileName = "kestrune.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this process owns `folder` now, or when no lock file can be made or opened there (a
    // folder nobody can write to). False while another process owns it: `holderPid` is its id (0 when
    // the file does not say).
    bool TryTake(const std::filesystem::path& folder, long& holderPid);
    // True when a process owns `folder`, with its id in `holderPid` (0 when the file does not say).
    // Takes nothing but a shared lock for an instant.
    static bool IsHeld(const std::filesystem::path& folder, long& holderPid);
    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

// Readies the data folder of one command before its stores open: resolves the default folder into
// `options.dataDir`, prepares it and takes its lock into `lock` (which must live as long as the
// stores). With `options.readOnly` nothing is made or taken and one line says the run does not save.
// False, with one error line printed, when the command must stop (exit code 2): the folder is unusable
// or another process owns it.
bool ClaimDataFolder(HostOptions& options, DataFolderLock& lock);

// A fresh folder under the system's temporary folder, removed with this object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when it could not be made.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};
} // namespace Kestrune::App
