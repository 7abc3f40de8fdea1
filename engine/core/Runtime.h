#pragma once

#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
class SceneManager;
class RoutineScheduler;
class Lifecycle;
class Application;

// Everything of one run of the engine: the frame clock, the scenes, the lifecycle dispatch, the
// routines, the random source, the application services and the services that other subsystems
// attach (physics, input, tweens, audio...). Exactly one is current at a time; tests make one each.
//
// A frame, in order: BeginFrame hooks (input); FixedStep hooks once per due physics step;
// OnStart of components not yet started; OnFrame of every active-and-enabled component; routines;
// LateFrame hooks (tweens); the scene-load step; EndFrame hooks; then the destroy flush.
class Runtime
{
public:
    enum class Phase
    {
        BeginFrame,
        FixedStep,
        LateFrame,
        EndFrame
    };

    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    FrameClock& Clock() { return _clock; }
    Random& Rng() { return _random; }
    SceneManager& Scenes() { return *_scenes; }
    RoutineScheduler& Routines() { return *_routines; }
    Lifecycle& Dispatch() { return *_lifecycle; }
    Application& App() { return *_app; }

    // Runs one frame of `unscaledSeconds` real time (1/60 s by default).
    void StepFrame(float unscaledSeconds = 1.0f / 60.0f);

    // Hooks run at a phase of every frame, in the order added. The id removes it.
    std::uint64_t AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(std::uint64_t id);

    // A service of type T owned by this runtime, made on first use with T(Runtime&) or T().
    // Services are destroyed in reverse order of creation, after the scenes.
    template <class T> T& Service()
    {
        const std::size_t slot = ServiceSlot<T>();
        if (slot < _services.size() && _services[slot]) return *static_cast<T*>(_services[slot]);
        std::shared_ptr<T> s;
        if constexpr (std::is_constructible_v<T, Runtime&>)
            s = std::make_shared<T>(*this);
        else
            s = std::make_shared<T>();
        T& ref = *s;
        if (slot >= _services.size()) _services.resize(slot + 1, nullptr);
        _services[slot] = &ref;
        _serviceOrder.emplace_back(slot, s);
        return ref;
    }
    template <class T> T* TryService()
    {
        const std::size_t slot = ServiceSlot<T>();
        return slot < _services.size() ? static_cast<T*>(_services[slot]) : nullptr;
    }

private:
    static std::size_t NextServiceSlot();
    template <class T> static std::size_t ServiceSlot()
    {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    void RunHooks(Phase phase);

    FrameClock _clock;
    Random _random;
    std::unique_ptr<Application> _app;
    std::unique_ptr<Lifecycle> _lifecycle;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<SceneManager> _scenes;
    struct Hook
    {
        std::uint64_t id;
        Phase phase;
        std::function<void()> fn;
        bool live = true; // cleared by RemoveHook; erased after the frame, never while it may run
    };
    std::deque<Hook> _hooks; // a deque: hooks added during a phase leave the running one in place
    std::uint64_t _nextHookId = 0;
    // Indexed by ServiceSlot<T>(): a lookup is one load, services are asked for every frame.
    std::vector<void*> _services;
    // Creation order, for destruction newest first.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> _serviceOrder;
    Runtime* _previous = nullptr;
};

// The current runtime's clock (shorthand for components).
inline FrameClock& Clock()
{
    return Runtime::Current().Clock();
}
} // namespace Engine
