/*
 * Builds the engine's parts, drives them through a frame in StepFrame and takes them down in
 * dependency order. The newest runtime becomes the current one, and its destructor puts the
 * previous one back. Hooks are added and removed by id and run by phase, and services live in
 * numbered slots with a separate list of their creation order.
 */
#include "engine/core/Runtime.h"

#include "engine/app/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

namespace Engine
{
namespace
{
Runtime*& CurrentSlot()
{
    static Runtime* current = nullptr;
    return current;
}
} // namespace

Runtime::Runtime(std::uint64_t seed) : _random(seed)
{
    // Runtimes that overlap form a stack, so they must be destroyed newest first for the slot to
    // be restored correctly.
    _previous = CurrentSlot();
    CurrentSlot() = this;
    // Created before the application, which is handed a reference to it.
    _lifecycle = std::make_unique<Lifecycle>(*this);
    _app = std::make_unique<Application>(*_lifecycle);
    _routines = std::make_unique<RoutineScheduler>(_clock);
    _scenes = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime()
{
    // Scenes first (their components may still call services), then services newest first.
    _scenes->UnloadAll();
    _routines->Clear();
    _hooks.clear();
    _scenes.reset();
    // A service's destructor sees only the services made before it.
    while (!_serviceOrder.empty())
    {
        auto [slot, owned] = std::move(_serviceOrder.back());
        _serviceOrder.pop_back();
        // Cleared before the service is destroyed, so TryService returns null for it from inside
        // its own destructor.
        _services[slot] = nullptr;
        owned.reset();
    }
    _services.clear();
    CurrentSlot() = _previous;
}

std::size_t Runtime::NextServiceSlot()
{
    // The counter is shared by all runtimes, so a service type has the same slot in each of them.
    static std::size_t next = 0;
    return next++;
}

Runtime& Runtime::Current()
{
    Runtime* r = CurrentSlot();
    if (!r)
    {
        Log::Error("No engine runtime exists; create an Engine::Runtime first");
        std::abort();
    }
    return *r;
}

bool Runtime::HasCurrent()
{
    return CurrentSlot() != nullptr;
}

std::uint64_t Runtime::AddHook(Phase phase, std::function<void()> hook)
{
    const std::uint64_t id = ++_nextHookId;
    _hooks.push_back({id, phase, std::move(hook), true});
    return id;
}

void Runtime::RemoveHook(std::uint64_t id)
{
    for (Hook& h : _hooks)
        if (h.id == id) h.live = false;
}

void Runtime::RunHooks(Phase phase)
{
    // Hooks added while the phase runs lie past this count and wait until the phase runs again.
    const std::size_t count = _hooks.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (_hooks[i].phase != phase || !_hooks[i].live) continue;
        _hooks[i].fn();
    }
}

void Runtime::StepFrame(float unscaledSeconds)
{
    _clock.BeginFrame(unscaledSeconds);
    RunHooks(Phase::BeginFrame);
    const int steps = _clock.TakeFixedSteps();
    for (int i = 0; i < steps; ++i)
        RunHooks(Phase::FixedStep);
    _lifecycle->RunStarts();
    _lifecycle->RunFrame();
    _routines->ResumeAll();
    RunHooks(Phase::LateFrame);
    _scenes->StepLoads();
    RunHooks(Phase::EndFrame);
    _lifecycle->FlushDestroyed();
    // No RunHooks loop is active here, so removed hooks can be erased without shifting indices in
    // use.
    std::erase_if(_hooks, [](const Hook& h) { return !h.live; });
}
} // namespace Engine
