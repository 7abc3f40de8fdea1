/*
 * Keeps started routines in a list and resumes those whose wait is over. Start runs the first
 * segment at once; ResumeAll, called once per frame, does the rest. Both move the routine out of
 * its entry while it runs, because its code may start or stop routines and so change the list.
 * Stopping sets an entry's id to 0, and Compact erases such entries once no pass is walking the
 * list.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine
{
RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!routine.Valid()) return {};
    const std::uint64_t id = ++_nextId;
    _entries.push_back({id, &owner, Ref<Component>(&owner), std::move(routine)});
    // Run the first segment now. The vector may grow during it, so find the entry again after.
    _executing.push_back(id);
    // Held in a local, the coroutine survives both growth of the vector and a Stop from its own
    // code.
    Routine running = std::move(_entries.back().routine);
    const bool alive = running.Resume();
    _executing.pop_back();
    // If the routine was stopped during its first segment, its id is already 0 and nothing
    // matches; the local then frees the frame on return.
    for (Entry& e : _entries)
    {
        if (e.id != id) continue;
        if (alive)
            e.routine = std::move(running);
        else
            Kill(e);
        break;
    }
    // ResumeAll walks by index, so erasing during a pass would shift entries under it.
    if (_passDepth == 0) Compact();
    return alive ? RoutineHandle(id) : RoutineHandle();
}

bool RoutineScheduler::IsExecuting(std::uint64_t id) const
{
    return std::find(_executing.begin(), _executing.end(), id) != _executing.end();
}

void RoutineScheduler::Kill(Entry& e)
{
    // A running coroutine cannot be destroyed under itself: its frame goes when it next suspends.
    if (!IsExecuting(e.id)) e.routine = Routine();
    // The zero id hides the entry from lookups at once, while the entry itself stays in place for
    // loops still running.
    e.id = 0;
}

void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    if (!handle) return;
    for (Entry& e : _entries)
        if (e.id == handle.Id()) Kill(e);
    if (_passDepth == 0 && _executing.empty()) Compact();
}

void RoutineScheduler::StopAll(const Component& owner)
{
    for (Entry& e : _entries)
        if (e.id != 0 && e.owner == &owner) Kill(e);
    if (_passDepth == 0 && _executing.empty()) Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const
{
    if (!handle) return false;
    for (const Entry& e : _entries)
        if (e.id == handle.Id()) return true;
    return false;
}

std::size_t RoutineScheduler::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.id != 0; }));
}

bool RoutineScheduler::Advance(Entry& e)
{
    Routine::promise_type& p = e.routine.Promise();
    switch (p.wait)
    {
    case Routine::WaitKind::ScaledSeconds:
        // A wait of 0.5 with frames of 0.2 leaves 0.3, 0.1, then -0.1, so it ends on the third
        // check. The overshoot is not carried into the next wait.
        p.remaining -= _clock.DeltaTime();
        return p.remaining <= 0.0f;
    case Routine::WaitKind::UnscaledSeconds:
        p.remaining -= _clock.UnscaledDeltaTime();
        return p.remaining <= 0.0f;
    case Routine::WaitKind::Until:
        // An empty condition counts as met, since calling an empty std::function would throw.
        return !p.condition || p.condition();
    case Routine::WaitKind::Frame:
    case Routine::WaitKind::None:
        return true;
    }
    return true;
}

void RoutineScheduler::ResumeAll()
{
    ++_passDepth;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Entry& e = _entries[i];
        if (e.id == 0) continue;
        Component* owner = e.ownerRef.Get();
        // An inactive owner ends the routine for good; it does not pause until the object is
        // active again.
        if (!owner || owner->IsDestroyRequested() || !owner->Owner().ActiveInHierarchy())
        {
            Kill(e);
            continue;
        }
        if (!Advance(_entries[i])) continue;
        const std::uint64_t id = e.id;
        Routine running = std::move(_entries[i].routine);
        _executing.push_back(id);
        const bool alive = running.Resume();
        _executing.pop_back();
        Entry& after = _entries[i]; // the vector may have grown during Resume
        if (after.id == id && alive)
            after.routine = std::move(running);
        else if (after.id == id)
            Kill(after);
        // Stopped while running: `running` is destroyed here, now that it has suspended.
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::Compact()
{
    std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
}

void RoutineScheduler::Clear()
{
    for (Entry& e : _entries)
        Kill(e);
    Compact();
}
} // namespace Engine
