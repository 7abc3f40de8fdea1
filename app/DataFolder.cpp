#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Kestrune::App
{
bool PrepareDataFolder(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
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

ScratchFolder::ScratchFolder()
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "kestrune-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data())) _path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}
} // namespace Kestrune::App
