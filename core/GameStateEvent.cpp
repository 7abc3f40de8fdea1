#include "core/GameStateEvent.h"

#include "core/LoomworkManager.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace Loomwork::Core
{
namespace
{
struct StateBus
{
    ListenerList<IGameStateListener> listeners;
    GameState oldState = GameState::None;
};

// Made on first use, so the buses work with no framework manager.
StateBus& States()
{
    static StateBus bus;
    return bus;
}

ListenerList<IGameActionListener>& Actions()
{
    static ListenerList<IGameActionListener> listeners;
    return listeners;
}
} // namespace

void GameStateEvent::Reset()
{
    States().listeners.Clear();
    States().oldState = GameState::None;
}

void GameStateEvent::AddListener(IGameStateListener* listener)
{
    States().listeners.Add(listener);
}
void GameStateEvent::RemoveListener(IGameStateListener* listener)
{
    States().listeners.Remove(listener);
}
GameState GameStateEvent::OldState()
{
    return States().oldState;
}
std::size_t GameStateEvent::ListenerCount()
{
    return States().listeners.Count();
}

void GameStateEvent::Trigger(GameState newState, bool useDebug)
{
    StateBus& bus = States();
    // Read afresh for each listener and for the line: a nested trigger run by a listener updates it
    // before the listeners after that one are called.
    bus.listeners.ForEach([&](IGameStateListener& l) { l.OnGameStateChanged(newState, bus.oldState); });
    if (useDebug && LoomworkManager::DebugMode())
        Engine::Log::Info(
            fmt::format("New State => <color=White>{}</Color> Old State => <color=White>{}</Color>",
                        ToString(newState), ToString(bus.oldState)));
    bus.oldState = newState;
}

void GameActionEvent::Reset()
{
    Actions().Clear();
}
void GameActionEvent::AddListener(IGameActionListener* listener)
{
    Actions().Add(listener);
}
void GameActionEvent::RemoveListener(IGameActionListener* listener)
{
    Actions().Remove(listener);
}
std::size_t GameActionEvent::ListenerCount()
{
    return Actions().Count();
}

void GameActionEvent::Trigger(GameAction action, bool useDebug)
{
    Actions().ForEach([&](IGameActionListener& l) { l.OnGameAction(action); });
    if (useDebug && LoomworkManager::DebugMode())
        Engine::Log::Info(fmt::format("Action => <color=White>{}</Color>", ToString(action)));
}
} // namespace Loomwork::Core
