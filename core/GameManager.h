#pragma once

#include "core/GameState.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Loomwork::Core
{
// One per game scene: owns the current game state and the pause flag and is the only place that
// changes them. Carries out start, win, lose and restart with their side effects on wallets, scores,
// levels, sound and colours, announces every state change on the state bus and every operation on the
// action bus, pauses on focus loss during play, and offers the debug keys left Shift + S / W / L.
// A game may derive from it and override the four operations; every caller goes through them.
//
// Choices: a service that was not set up is skipped with a warning rather than followed. The time
// scale is global and survives scene loads, so a scene left while paused by any path other than
// RestartGame (a level picked from a menu, the debug reload) would start frozen with no pause to lift;
// a new game manager therefore restores time scale 1 at creation.
class GameManager : public Engine::Component
{
public:
    // Pause when focus is lost during play.
    bool autoPauseOnLoseFocus = true;
    // Advance to the next colour palette after a win.
    bool generateRandomColorPalette = true;

    // The newest game manager; null once it is freed (it lives and dies with its scene).
    static GameManager* Instance() { return s_instance.Get(); }

    int ExecutionOrder() const override { return -50; }

    GameState CurrentState() const { return _currentState; }
    bool IsPaused() const { return _isPaused; }

    // Sets the pause flag and the time scale (0 or 1) and fires Pause / UnPause; nothing when unchanged.
    void SetPause(bool pause);
    void Pause() { SetPause(true); }
    void UnPause() { SetPause(false); }

    // PreGame -> InGame; refused with a warning in any other state.
    virtual void StartGame();
    // InGame -> Win; refused with a warning in any other state.
    virtual void WinGame();
    // InGame -> Lose; refused with a warning in any other state.
    virtual void Lose();
    // Ends the level, lifts a pause and reloads the scene; allowed in every state.
    virtual void RestartGame();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnFocusChanged(bool hasFocus) override;

    // Changes the state and triggers the state bus (debug line on); nothing when unchanged.
    void SetCurrentState(GameState value);

private:
    static inline Engine::Ref<GameManager> s_instance;

    GameState _currentState = GameState::None;
    bool _isPaused = false;
};
} // namespace Loomwork::Core
