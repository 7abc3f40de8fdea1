/*
 * Gives the fixed name of each state and action, used for the buses' debug lines. The views point
 * at string literals, so they stay valid for the whole run.
 */
#include "core/GameState.h"

namespace Loomwork::Core
{
std::string_view ToString(GameState state)
{
    switch (state)
    {
    case GameState::None:
        return "None";
    case GameState::PreGame:
        return "PreGame";
    case GameState::InGame:
        return "InGame";
    case GameState::Win:
        return "Win";
    case GameState::Lose:
        return "Lose";
    }
    // Reached only by a number outside the enum, such as a cast 7.
    return "None";
}

std::string_view ToString(GameAction action)
{
    switch (action)
    {
    case GameAction::Save:
        return "Save";
    case GameAction::SceneLoaded:
        return "SceneLoaded";
    case GameAction::Pause:
        return "Pause";
    case GameAction::UnPause:
        return "UnPause";
    case GameAction::LostFocus:
        return "LostFocus";
    case GameAction::RegainFocus:
        return "RegainFocus";
    case GameAction::StartGame:
        return "StartGame";
    case GameAction::LoseGame:
        return "LoseGame";
    case GameAction::WinGame:
        return "WinGame";
    case GameAction::ReloadCurrentScene:
        return "ReloadCurrentScene";
    }
    // A number outside the enum reads as Save, the action with value 0.
    return "Save";
}
} // namespace Loomwork::Core
