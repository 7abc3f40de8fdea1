#pragma once

#include <cstdint>
#include <string_view>

namespace Loomwork::Core
{
// The states one game of a scene runs through.
enum class GameState : std::int32_t
{
    None = 0,
    PreGame = 1,
    InGame = 2,
    Win = 3,
    Lose = 4
};

// One-off game actions announced on the action bus.
enum class GameAction : std::int32_t
{
    Save = 0,
    SceneLoaded = 1,
    Pause = 2,
    UnPause = 3,
    LostFocus = 4,
    RegainFocus = 5,
    StartGame = 6,
    LoseGame = 7,
    WinGame = 8,
    ReloadCurrentScene = 9
};

std::string_view ToString(GameState state);
std::string_view ToString(GameAction action);
} // namespace Loomwork::Core
