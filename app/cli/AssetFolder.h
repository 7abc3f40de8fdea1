#pragma once

#include <string>

namespace Kestrune::App
{
// Where the command may find the game's assets (a folder holding build.json), in the order they are
// tried. Empty entries are skipped.
struct AssetPlaces
{
    std::string flag;        // --assets: the only place looked when given
    std::string environment; // KESTRUNE_ASSETS: the only place looked when set (and no flag)
    std::string executable;  // the running program's own path; its ../share/kestrune/assets is tried
    std::string buildTree;   // the build folder the program was built in
    std::string buildAssets; // the source tree's assets, tried only for a program inside buildTree
};

// The places of this process: the flag as given, KESTRUNE_ASSETS, /proc/self/exe and the folders
// compiled in.
AssetPlaces AssetPlacesOfThisProgram(const std::string& flag);

// The first place that holds the game's assets. False, with `error` naming every place looked and how
// to give one, when none does.
bool TryFindAssets(const AssetPlaces& places, std::string& found, std::string& error);
} // namespace Kestrune::App
