/*
 * Picks the folder for the game's stores: an explicit override first, then the environment, then
 * the user's home folder. It only builds paths and neither creates nor checks the chosen folder;
 * an empty path means that none was found.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Engine
{
namespace
{
std::filesystem::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;

    // A service started without HOME still has a password-database entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // pw_dir points into buffer, so the return must copy it into a path before the buffer is
    // freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return {};
}
} // namespace

std::filesystem::path DataDirectory::Default()
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / AppFolderName;

    const std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / AppFolderName;
}

std::filesystem::path DataDirectory::Resolve(std::string_view overrideDir)
{
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    return Default();
}
} // namespace Engine
