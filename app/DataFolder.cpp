/*
 * Decides whether a command may use a data folder, and makes temporary folders that delete
 * themselves. ClaimDataFolder is the main path: it resolves the folder, then either probes the
 * lock for a read-only run, or prepares the folder and takes the lock. The lock is a flock on an
 * open descriptor, so it lasts as long as the DataFolderLock keeps that descriptor open.
 */
#include "app/DataFolder.h"

#include "app/GameHost.h"
#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Kestrune::App
{
bool PrepareDataFolder(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error_code this does not throw. A path that is missing, or whose status cannot be
    // found out, counts as not existing and goes on to create_directories.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status))
    {
        if (!fs::is_directory(status))
        {
            error = "the data folder '" + path + "' is not a folder";
            return false;
        }
        // A folder that cannot be written is still played from: the stores warn and keep the game's
        // values in memory. One that cannot be read would start a player's progress from nothing.
        if (::access(path.c_str(), R_OK | X_OK) != 0)
        {
            error = "the data folder '" + path + "' cannot be read";
            return false;
        }
        return true;
    }
    fs::create_directories(path, ec);
    if (ec)
    {
        error = "the data folder '" + path + "' cannot be made: " + ec.message();
        return false;
    }
    return true;
}

namespace
{
long ReadPid(int fd)
{
    // One byte less than the buffer is read, so a zero byte is left to end the string for strtol.
    // The text "4711\n" gives 4711; an empty file, a failed read or text without a number gives 0.
    char text[32] = {};
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
    if (read <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? pid : 0;
}

// The lock file opened for writing, or for reading in a folder that cannot be written; -1 when
// neither is possible.
int OpenLockFile(const std::filesystem::path& folder)
{
    const std::string path = (folder / DataFolderLock::FileName).string();
    // There is no O_TRUNC because the file may hold the current owner's id, which TryTake reads
    // when the lock is refused. O_CLOEXEC keeps an exec'd program from inheriting the descriptor,
    // and the lock with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) return fd;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}
} // namespace

DataFolderLock::~DataFolderLock()
{
    if (_fd >= 0) ::close(_fd);
}

bool DataFolderLock::TryTake(const std::filesystem::path& folder, long& holderPid)
{
    holderPid = 0;
    // A flock belongs to the open file, not to the process, so a lock still held by this object
    // would refuse its own second try.
    if (_fd >= 0) ::close(_fd);
    _fd = OpenLockFile(folder);
    if (_fd < 0) return true;
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0)
    {
        holderPid = ReadPid(_fd);
        ::close(_fd);
        _fd = -1;
        return false;
    }
    // Replaces whatever id a process that died left behind.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Runs only after the lock is granted, so a refused process cannot wipe the owner's id.
    // Without the truncation, writing "678\n" over "12345\n" would leave "5\n" behind. On a
    // read-only descriptor it fails, and the lock is kept without a new id.
    if (::ftruncate(_fd, 0) == 0)
    {
        const ssize_t written = ::pwrite(_fd, pid.data(), pid.size(), 0);
        (void)written; // the id only serves a message
    }
    return true;
}

bool DataFolderLock::IsHeld(const std::filesystem::path& folder, long& holderPid)
{
    holderPid = 0;
    const std::string path = (folder / FileName).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // The shared request is refused while any other descriptor holds the exclusive lock, even one
    // of this process. If granted, closing the descriptor drops it again.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    if (held) holderPid = ReadPid(fd);
    ::close(fd);
    return held;
}

bool ClaimDataFolder(HostOptions& options, DataFolderLock& lock)
{
    const std::filesystem::path folder = Engine::DataDirectory::Resolve(options.dataDir);
    // No folder known: the stores say so and keep to memory.
    if (folder.empty()) return true;
    options.dataDir = folder.string();
    if (options.readOnly)
    {
        long holder = 0;
        std::string line = "The data folder " + folder.string() + " is only read (--read-only)";
        if (DataFolderLock::IsHeld(folder, holder))
            line += holder > 0 ? "; process " + std::to_string(holder) + " is using it"
                               : "; another process is using it";
        line += ": saves are kept in memory until the end of this run";
        const std::string text = Engine::Log::Format(Engine::LogLevel::Warning, line);
        std::fprintf(stderr, "%s\n", text.c_str());
        return true;
    }
    std::string error;
    // Must come before TryTake: in a folder that does not exist yet the lock file cannot be
    // opened, and TryTake would return true without holding a lock.
    if (!PrepareDataFolder(options.dataDir, error))
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    long holder = 0;
    if (lock.TryTake(folder, holder)) return true;
    const std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
    std::fprintf(stderr,
                 "error: the data folder '%s' is in use by %s; quit that game first, or add --read-only to "
                 "play without saving\n",
                 options.dataDir.c_str(), who.c_str());
    return false;
}

ScratchFolder::ScratchFolder()
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "kestrune-sim-XXXXXX").string();
    // mkdtemp replaces the six X characters inside `pattern` itself, so afterwards it holds the
    // real name. On failure _path stays empty, which the destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data())) _path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}
} // namespace Kestrune::App
