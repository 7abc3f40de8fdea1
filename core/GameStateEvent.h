#pragma once

#include "core/IGameStateListener.h"
#include "core/ListenerList.h"

namespace Loomwork::Core
{
// The game-state bus: tells every listener when the state changes, with the new and previous state.
// Static and outliving scenes; the framework manager resets it once, at its setup.
class GameStateEvent
{
public:
    // Empties the listener list and forgets the previous state (None).
    static void Reset();
    static void AddListener(IGameStateListener* listener);
    static void RemoveListener(IGameStateListener* listener);
    // Calls every listener with (newState, previous state), logs the change when asked and in debug
    // mode, then remembers newState.
    static void Trigger(GameState newState, bool useDebug = true);
    static GameState OldState();
    static std::size_t ListenerCount();
};

// The game-action bus: one-off actions (save, scene loaded, pause, start, win...).
class GameActionEvent
{
public:
    static void Reset();
    static void AddListener(IGameActionListener* listener);
    static void RemoveListener(IGameActionListener* listener);
    static void Trigger(GameAction action, bool useDebug = true);
    static std::size_t ListenerCount();
};
} // namespace Loomwork::Core
