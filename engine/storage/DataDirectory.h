#pragma once

#include <filesystem>
#include <string_view>

namespace Engine
{
// Where the game keeps its stores: $XDG_DATA_HOME/kestrune, else ~/.local/share/kestrune.
// The command's --data-dir DIR replaces it.
class DataDirectory
{
public:
    // The folder below the user's data home that holds this game's files.
    static constexpr std::string_view AppFolderName = "kestrune";

    // The default folder from the environment; empty when neither XDG_DATA_HOME (absolute) nor a
    // home folder is known.
    static std::filesystem::path Default();

    // `overrideDir` (the --data-dir value) when not empty, else Default().
    static std::filesystem::path Resolve(std::string_view overrideDir);
};
} // namespace Engine
