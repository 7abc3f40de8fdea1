/*
 * Gathers the places where the game's assets could be and picks the first folder that holds
 * build.json. AssetPlacesOfThisProgram reads the process and its environment into a plain struct;
 * TryFindAssets then works from that struct and the disk alone, so it can be run on made-up
 * places. A named folder ends the search whether it fits or not, while the places derived from the
 * executable are tried in turn and collected for the error text.
 */
#include "app/cli/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef KESTRUNE_BUILD_TREE
#define KESTRUNE_BUILD_TREE ""
#endif
#ifndef KESTRUNE_SOURCE_ASSETS
#define KESTRUNE_SOURCE_ASSETS ""
#endif

namespace Kestrune::App
{
namespace
{
namespace fs = std::filesystem;

bool HoldsAssets(const fs::path& folder)
{
    // With an error code, a missing or unreadable folder counts as holding no assets instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(folder / "build.json", ec);
}

// Whether `path` lies inside `folder` (both made absolute and free of . and ..).
bool IsInside(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec || f.empty()) return false;
    // Compares whole path components, not letters: /src/build holds /src/build/bin/kestrune
    // because the folder runs out first, but not /src/build2/kestrune, which differs at the third
    // name. A folder counts as inside itself.
    const auto [fEnd, pAt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fEnd == f.end();
}
} // namespace

AssetPlaces AssetPlacesOfThisProgram(const std::string& flag)
{
    AssetPlaces places;
    places.flag = flag;
    if (const char* env = std::getenv("KESTRUNE_ASSETS")) places.environment = env;
    // When the link cannot be read, `executable` stays empty, and TryFindAssets then skips both
    // places that depend on it.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) places.executable = self.string();
    places.buildTree = KESTRUNE_BUILD_TREE;
    places.buildAssets = KESTRUNE_SOURCE_ASSETS;
    return places;
}

bool TryFindAssets(const AssetPlaces& places, std::string& found, std::string& error)
{
    // A folder the user named is the only one tried: another would hide their mistake.
    if (!places.flag.empty() || !places.environment.empty())
    {
        // The flag wins when both are given.
        const bool byFlag = !places.flag.empty();
        const std::string& folder = byFlag ? places.flag : places.environment;
        if (HoldsAssets(folder))
        {
            found = folder;
            return true;
        }
        error = "no game assets in '" + folder + "' (" + (byFlag ? "--assets" : "KESTRUNE_ASSETS") +
                "): the folder has no build.json";
        return false;
    }
    std::vector<std::string> looked;
    if (!places.executable.empty())
    {
        const fs::path beside =
            fs::path(places.executable).parent_path() / ".." / "share" / "kestrune" / "assets";
        // Folds the ".." by text alone, so /usr/bin/kestrune gives /usr/share/kestrune/assets,
        // which also reads better in the error.
        const fs::path tidy = beside.lexically_normal();
        if (HoldsAssets(tidy))
        {
            found = tidy.string();
            return true;
        }
        looked.push_back(tidy.string());
    }
    // A copy installed outside the build tree skips the source assets, even on the machine that
    // built it.
    if (!places.buildAssets.empty() && !places.executable.empty() && !places.buildTree.empty() &&
        IsInside(places.executable, places.buildTree))
    {
        if (HoldsAssets(places.buildAssets))
        {
            found = places.buildAssets;
            return true;
        }
        looked.push_back(places.buildAssets);
    }
    error = "the game's assets were not found; looked in ";
    for (std::size_t i = 0; i < looked.size(); ++i)
        error += (i ? ", '" : "'") + looked[i] + "'";
    // Happens when the executable's path is unknown, as both searched places need it.
    if (looked.empty()) error += "no place";
    error += ". Give the folder with --assets DIR or KESTRUNE_ASSETS=DIR";
    return false;
}
} // namespace Kestrune::App
