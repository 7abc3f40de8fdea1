#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Component;
class FrameClock;

// Runs every component's timed routines. A routine started from a component runs at once up to its
// first wait; from then on it is resumed once a frame (after the per-frame calls) when its wait is
// over. Routines started during the resume pass are first checked in the next frame. Stopping a
// routine, also one that is running right now, ends it at its next wait at the latest.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(FrameClock& clock) : _clock(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t Count() const;

    void ResumeAll();
    void Clear();

private:
    struct Entry
    {
        std::uint64_t id = 0; // 0: stopped, waiting for compaction
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        Routine routine;
    };
    bool IsExecuting(std::uint64_t id) const;
    void Kill(Entry& e);
    bool Advance(Entry& e);
    void Compact();

    FrameClock& _clock;
    std::vector<Entry> _entries;
    std::vector<std::uint64_t> _executing;
    std::uint64_t _nextId = 0;
    int _passDepth = 0;
};
} // namespace Engine
