/*
 * Runs one game as guarded state changes. Start, win and lose each check _currentState, tell the
 * levels manager, change the state and then trigger the action bus, so state listeners run after
 * the level call and before action listeners. OnCreate resets the scores, the current game amount
 * and the time scale before it announces PreGame, the only state StartGame accepts. Services are
 * looked up at each use rather than kept.
 */
#include "core/GameManager.h"

#include "core/GameStateEvent.h"
#include "core/LoomworkManager.h"
#include "core/LoomworkTimeManager.h"
#include "core/levels/LevelsManager.h"
#include "core/scenes/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "modules/colors/ColorManager.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"

namespace Loomwork::Core
{
namespace
{
const auto registration = Engine::ComponentType<GameManager>("GameManager")
                              .Field("autoPauseOnLoseFocus", &GameManager::autoPauseOnLoseFocus)
                              .Field("generateRandomColorPalette", &GameManager::generateRandomColorPalette);

using Modules::LevelsSystem::LevelsManager;
using Modules::SceneLoaderSystem::SceneLoader;

// The service's Instance, or null with a warning naming it: a service that was not set up is skipped.
template <class T> T* Service(const char* name)
{
    T* service = T::Instance();
    if (!service)
        Engine::Log::Warning(std::string("GameManager: no ") + name + " was set up; its step is skipped");
    return service;
}

LevelsManager* Levels()
{
    return Service<LevelsManager>("LevelsManager");
}

void ResetCurrentGameAmount()
{
    using Modules::WalletSystem::WalletsManager;
    if (auto* wallets = Service<WalletsManager>("WalletsManager")) wallets->ResetCurrentGameAmount();
}

void TryPlay(std::string_view sound)
{
    using Modules::SoundSystem::SoundManager;
    if (auto* sounds = Service<SoundManager>("SoundManager")) sounds->TryPlay(sound);
}
} // namespace

void GameManager::OnCreate()
{
    // Set first, so that code run by the calls below already finds this manager through
    // Instance().
    s_instance = this;
    using Modules::ScoreSystem::ScoreManager;
    if (auto* scores = Service<ScoreManager>("ScoreManager")) scores->ResetAllScores();
    ResetCurrentGameAmount();
    if (Engine::Clock().TimeScale() != 1.0f)
    {
        // Asked directly rather than through Service: a missing time manager has a fallback here,
        // so no warning is logged.
        if (LoomworkTimeManager* time = LoomworkTimeManager::Instance())
            time->SetTimeScale(1.0f);
        else
            Engine::Clock().SetTimeScale(1.0f);
    }
    // _currentState starts as None, so this counts as a change and reaches the listeners.
    SetCurrentState(GameState::PreGame);
    // The debug keys read the input service; making it now puts its frame hook ahead of the next frame.
    Engine::Runtime::Current().Service<Engine::Input>();
}

void GameManager::SetCurrentState(GameState value)
{
    if (value == _currentState) return;
    // Stored before the trigger, so a listener that reads CurrentState sees the new value, and one
    // that sets the same state again returns at the check above.
    _currentState = value;
    GameStateEvent::Trigger(value, true);
}

void GameManager::StartGame()
{
    if (_currentState != GameState::PreGame)
    {
        Engine::Log::Warning("Can't Start, the game has already been started || Lost || Won");
        return;
    }
    ResetCurrentGameAmount();
    if (LevelsManager* levels = Levels()) levels->StartCurrentLevel();
    SetCurrentState(GameState::InGame);
    GameActionEvent::Trigger(GameAction::StartGame, true);
}

void GameManager::WinGame()
{
    if (_currentState != GameState::InGame)
    {
        Engine::Log::Warning("Can't Win, the game hasn't started yet || Lost");
        return;
    }
    // Called while the state is still InGame; listeners hear of the win only afterwards.
    if (LevelsManager* levels = Levels()) levels->WinCurrentLevel(1);
    SetCurrentState(GameState::Win);
    GameActionEvent::Trigger(GameAction::WinGame, true);
    TryPlay("Win");
    using Modules::ColorSystem::ColorManager;
    if (generateRandomColorPalette)
        if (auto* colors = Service<ColorManager>("ColorManager")) colors->NextPalette();
}

void GameManager::Lose()
{
    if (_currentState != GameState::InGame)
    {
        Engine::Log::Warning("Can't Lose, the game hasn't started yet || Won");
        return;
    }
    if (LevelsManager* levels = Levels()) levels->LoseCurrentLevel();
    SetCurrentState(GameState::Lose);
    GameActionEvent::Trigger(GameAction::LoseGame, true);
    TryPlay("Lose");
}

void GameManager::RestartGame()
{
    if (LevelsManager* levels = Levels()) levels->EndCurrentLevel();
    // Comes before the reload so that the time scale is back at 1 and UnPause is announced first;
    // it does nothing when the game is not paused.
    SetPause(false);
    if (auto* loader = Service<SceneLoader>("SceneLoader")) loader->ReloadCurrentScene();
}

void GameManager::SetPause(bool pause)
{
    if (pause == _isPaused) return;
    // Changed before the trigger below, so action listeners that read IsPaused see the new value.
    _isPaused = pause;
    if (auto* time = Service<LoomworkTimeManager>("LoomworkTimeManager"))
        time->SetTimeScale(pause ? 0.0f : 1.0f);
    GameActionEvent::Trigger(pause ? GameAction::Pause : GameAction::UnPause, true);
}

void GameManager::OnFocusChanged(bool hasFocus)
{
    // Only losing focus acts here; regaining it does not lift the pause, which waits for a call to
    // UnPause or RestartGame.
    if (!hasFocus && autoPauseOnLoseFocus && _currentState == GameState::InGame) SetPause(true);
}

void GameManager::OnFrame()
{
    if (!LoomworkManager::DebugControl()) return;
    const Engine::Input& input = Engine::Runtime::Current().Service<Engine::Input>();
    if (!input.IsKeyHeld(Engine::Key::LeftShift)) return;
    // At most one operation runs per frame, S before W before L. The state checks still hold, so W
    // during PreGame only logs a warning.
    if (input.WasKeyPressed(Engine::Key::S))
        StartGame();
    else if (input.WasKeyPressed(Engine::Key::W))
        WinGame();
    else if (input.WasKeyPressed(Engine::Key::L))
        Lose();
}
} // namespace Loomwork::Core
