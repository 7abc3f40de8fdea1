/*
 * Keeps copies of a template, or of what a factory makes, and lends them out again and again.
 * Entries are addressed by index: _ready is a stack of idle ones, while spawned ones form a linked
 * list from _oldest to _newest. Spawn tries an idle entry, then reclaiming, then replacing lost
 * copies, then the overflow rule; Release returns an entry to the stack. Copies can be destroyed
 * from outside, so an entry is checked again when taken, and a lost one is marked rather than
 * erased, which keeps the other indexes valid.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
static const EnumNames<ObjectPool::Overflow>
    overflowNames({{ObjectPool::Overflow::Grow, "Grow"},
                   {ObjectPool::Overflow::Refuse, "Refuse"},
                   {ObjectPool::Overflow::ReuseOldest, "ReuseOldest"}});
static const auto registration = ComponentType<ObjectPool>("ObjectPool")
                                     .Field("objectTemplate", &ObjectPool::objectTemplate)
                                     .Field("capacity", &ObjectPool::capacity)
                                     .Field("overflow", &ObjectPool::overflow)
                                     .Field("reclaimInactive", &ObjectPool::reclaimInactive);

void ObjectPool::OnCreate()
{
    Prewarm();
}

// Worked out on each call, since the public field can change at any time: a capacity of -5 counts
// as 0, and one above MaximumObjects counts as MaximumObjects.
int ObjectPool::ClampedCapacity() const
{
    return std::clamp(capacity, 0, MaximumObjects);
}

bool ObjectPool::Prewarm()
{
    // A repeat call makes nothing; it reports whether the pool has live copies or needs none.
    if (_warmed) return _alive > 0 || ClampedCapacity() == 0;
    // Set before copying starts, so a Spawn made by code that runs during the copying does not
    // prewarm again. A prewarm that fails part way is not retried either, but the copies already
    // made stay usable.
    _warmed = true;
    if (capacity != ClampedCapacity())
        Log::Warning(fmt::format("ObjectPool '{}': capacity {} is outside 0 to {}; {} is used",
                                 Owner().Name(), capacity, MaximumObjects, ClampedCapacity()));
    const auto wanted = static_cast<std::size_t>(ClampedCapacity());
    _entries.reserve(wanted);
    _ready.reserve(wanted);
    _indexByObject.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i)
        if (!MakeCopy()) return false;
    return true;
}

bool ObjectPool::MakeCopy()
{
    if (_entries.size() >= static_cast<std::size_t>(MaximumObjects))
    {
        Log::Warning(fmt::format("ObjectPool '{}': it holds the most objects a pool may make ({})",
                                 Owner().Name(), MaximumObjects));
        return false;
    }
    // Copies are made under an inactive child so that they do not become active before the pool
    // has set them up. The child is created on first need, and again if it has gone.
    SceneObject* workshop = _workshop.Get();
    if (!workshop)
    {
        workshop = &Owner().CreateChild(Owner().Name() + " (pool workshop)");
        workshop->SetActive(false);
        _workshop = workshop;
    }
    SceneObject* copy = nullptr;
    if (_factory)
        copy = _factory(*workshop);
    else if (objectTemplate.IsSet())
        copy = objectTemplate.Clone(workshop);
    else
    {
        Log::Error(fmt::format("ObjectPool '{}': it has no template to copy", Owner().Name()));
        return false;
    }
    if (!copy)
    {
        Log::Error(fmt::format("ObjectPool '{}': the copy could not be made", Owner().Name()));
        return false;
    }
    // Deactivated while it is still under the inactive workshop, so joining the pool wakes nothing.
    copy->SetActive(false);
    // The template may already carry a marker; it is reused, and its pool and index are
    // overwritten to fit this entry.
    PooledObject* marker = copy->GetComponent<PooledObject>();
    if (!marker) marker = &copy->AddComponent<PooledObject>();
    marker->_pool = this;
    marker->_index = static_cast<std::uint32_t>(_entries.size());
    // The copy must leave the workshop, whose inactive state would keep it inactive even after
    // SetActive(true).
    copy->SetParent(&Owner(), false);

    // The copy's IPoolable components are looked up once and stored as one run in _poolables. With
    // 6 stored already and 2 found, firstPoolable is 6 and poolableCount is 2, so Notify visits 6
    // and 7. Poolable components added to the copy later are not in the run and get no calls.
    Entry entry;
    entry.object = copy;
    entry.firstPoolable = static_cast<std::uint32_t>(_poolables.size());
    std::vector<IPoolable*> found;
    copy->GetComponentsInChildren(found, true);
    for (IPoolable* p : found)
        _poolables.push_back({dynamic_cast<Component*>(p), p});
    entry.poolableCount = static_cast<std::uint32_t>(found.size());
    _indexByObject[copy->InstanceId()] = static_cast<std::int32_t>(_entries.size());
    _entries.push_back(entry);
    _ready.push_back(static_cast<std::int32_t>(_entries.size() - 1));
    ++_alive;
    return true;
}

// Marking a copy lost leaves its id in the map, so a hit counts only if the entry is not lost and
// still refers to this very object.
std::int32_t ObjectPool::IndexOf(const SceneObject& object) const
{
    const auto it = _indexByObject.find(object.InstanceId());
    if (it == _indexByObject.end()) return None;
    const Entry& entry = _entries[static_cast<std::size_t>(it->second)];
    if (entry.lost || entry.object.Get() != &object) return None;
    return it->second;
}

bool ObjectPool::IsSpawned(const SceneObject& object) const
{
    const std::int32_t index = IndexOf(object);
    return index != None && _entries[static_cast<std::size_t>(index)].spawned;
}

// The marker only suggests a pool; that pool must confirm through Owns before it is returned. On
// failure `pool` is null.
bool ObjectPool::TryGetPool(const SceneObject& object, ObjectPool*& pool)
{
    pool = nullptr;
    const PooledObject* marker = object.GetComponent<PooledObject>();
    ObjectPool* candidate = marker ? marker->Pool() : nullptr;
    if (candidate && candidate->Owns(object)) pool = candidate;
    return pool != nullptr;
}

// Appends at the newest end: spawning 4 and then 7 leaves _oldest at 4, _newest at 7 and 4's next
// at 7. The entry must not be linked already, or the list and _spawned go wrong.
void ObjectPool::Link(std::int32_t index)
{
    Entry& e = _entries[static_cast<std::size_t>(index)];
    e.previous = _newest;
    e.next = None;
    if (_newest != None)
        _entries[static_cast<std::size_t>(_newest)].next = index;
    else
        _oldest = index;
    _newest = index;
    e.spawned = true;
    ++_spawned;
}

// Removes from any place in the list without a search: taking 7 out of 4, 7, 9 joins 4 and 9. An
// entry that is not spawned is left alone, so Release can unlink and then call MarkLost, which
// unlinks too.
void ObjectPool::Unlink(std::int32_t index)
{
    Entry& e = _entries[static_cast<std::size_t>(index)];
    if (!e.spawned) return;
    if (e.previous != None)
        _entries[static_cast<std::size_t>(e.previous)].next = e.next;
    else
        _oldest = e.next;
    if (e.next != None)
        _entries[static_cast<std::size_t>(e.next)].previous = e.previous;
    else
        _newest = e.previous;
    e.previous = e.next = None;
    e.spawned = false;
    --_spawned;
}

// Retires an entry for good. Lowering _alive is what lets Spawn make a replacement within the
// capacity, and the early return makes each copy count once. The warning is given once per pool.
void ObjectPool::MarkLost(std::int32_t index)
{
    Entry& e = _entries[static_cast<std::size_t>(index)];
    if (e.lost) return;
    Unlink(index);
    e.lost = true;
    --_alive;
    if (!_lostReported)
    {
        _lostReported = true;
        Log::Warning(
            fmt::format("ObjectPool '{}': a pooled object was destroyed instead of despawned; the pool "
                        "makes a new one when it runs short",
                        Owner().Name()));
    }
}

// Hands out the most recently returned copy first and drops entries whose object is gone on the
// way. The index returned is in neither _ready nor the spawned list until the caller links it.
std::int32_t ObjectPool::TakeReady()
{
    while (!_ready.empty())
    {
        const std::int32_t index = _ready.back();
        _ready.pop_back();
        Entry& e = _entries[static_cast<std::size_t>(index)];
        const SceneObject* object = e.object.Get();
        if (object && !object->IsDestroyRequested() && !e.spawned) return index;
        if (!e.spawned) MarkLost(index);
    }
    return None;
}

// Searches the spawned list for copies that were destroyed and, with reclaimInactive set, for
// those that were switched off without a despawn. The latter are released without deactivating
// them again.
void ObjectPool::Reclaim()
{
    for (std::int32_t index = _oldest; index != None;)
    {
        Entry& e = _entries[static_cast<std::size_t>(index)];
        // Read before the entry is unlinked, which resets its next to None.
        const std::int32_t next = e.next;
        SceneObject* object = e.object.Get();
        if (!object || object->IsDestroyRequested())
            MarkLost(index);
        else if (reclaimInactive && !object->ActiveSelf())
            Release(index, false);
        index = next;
    }
}

SceneObject* ObjectPool::Spawn(const Vector3& position, const Quaternion& rotation)
{
    if (IsDestroyRequested() || Owner().IsDestroyRequested())
    {
        Log::Warning(fmt::format("ObjectPool '{}': the pool is being destroyed; the spawn is refused",
                                 Owner().Name()));
        return nullptr;
    }
    // Covers a spawn that comes before OnCreate has run.
    if (!_warmed) Prewarm();
    std::int32_t index = TakeReady();
    if (index == None)
    {
        Reclaim();
        index = TakeReady();
    }
    // Copies destroyed by others are replaced up to the capacity without counting as growth.
    if (index == None && _alive < static_cast<std::size_t>(ClampedCapacity()) && MakeCopy())
        index = TakeReady();
    if (index == None)
    {
        switch (overflow)
        {
        case Overflow::Grow:
            if (MakeCopy())
            {
                // _alive already includes the new copy, so with 8 objects in use the message names
                // 8 and then 9.
                if (!_growthReported)
                    Log::Warning(fmt::format("ObjectPool '{}': all {} objects are in use; it grew to {} "
                                             "(capacity {}); further growth is not reported",
                                             Owner().Name(), _alive - 1, _alive, capacity));
                _growthReported = true;
                index = TakeReady();
            }
            break;
        case Overflow::Refuse:
            Log::Warning(fmt::format("ObjectPool '{}': all {} objects are in use; the spawn is refused",
                                     Owner().Name(), _alive));
            return nullptr;
        // With nothing spawned to take back, as on the first spawn at capacity 0, one copy is made
        // instead; later spawns then reuse it.
        case Overflow::ReuseOldest:
            if (_oldest != None)
            {
                const std::int32_t oldest = _oldest;
                Release(oldest, true);
                index = TakeReady();
            }
            else if (MakeCopy())
                index = TakeReady();
            break;
        }
    }
    if (index == None) return nullptr;

    Entry& entry = _entries[static_cast<std::size_t>(index)];
    SceneObject* object = entry.object.Get();
    Transform& transform = object->GetTransform();
    // Placed before activation, so code that runs on enable sees the new position and rotation.
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // Linked before activation, because Despawn refuses an entry that is not spawned and an enable
    // call may want to despawn this one.
    Link(index);
    object->SetActive(true);
    // An enable call may have despawned or destroyed it already.
    if (!_entries[static_cast<std::size_t>(index)].spawned || object->IsDestroyRequested()) return nullptr;
    Notify(index, true);
    // Looked up again by index: an OnSpawned handler may have made _entries grow and move, or
    // despawned the copy, which gives null.
    return _entries[static_cast<std::size_t>(index)].spawned ? object : nullptr;
}

bool ObjectPool::Despawn(SceneObject& object)
{
    const std::int32_t index = IndexOf(object);
    if (index == None)
    {
        Log::Warning(fmt::format("ObjectPool '{}': '{}' did not come from this pool; it is not despawned",
                                 Owner().Name(), object.Name()));
        return false;
    }
    if (!_entries[static_cast<std::size_t>(index)].spawned)
    {
        Log::Warning(
            fmt::format("ObjectPool '{}': '{}' is already despawned", Owner().Name(), object.Name()));
        return false;
    }
    Release(index, true);
    return true;
}

void ObjectPool::Release(std::int32_t index, bool deactivate)
{
    // Unlinked before the handlers run, so one that despawns the same object again is refused
    // instead of releasing it twice.
    Unlink(index);
    SceneObject* object = _entries[static_cast<std::size_t>(index)].object.Get();
    if (!object)
    {
        MarkLost(index);
        return;
    }
    Notify(index, false);
    if (deactivate) object->SetActive(false);
    // Brought home if game code moved it elsewhere, so it still dies with the pool.
    if (object->Parent() != &Owner()) object->SetParent(&Owner(), false);
    // Pushed last, so a handler that spawns during the release cannot be given this same copy half
    // way through.
    _ready.push_back(index);
}

// Releases from the oldest on. With 3 spawned at the start at most 3 releases run, so copies
// spawned by handlers meanwhile may remain.
void ObjectPool::DespawnAll()
{
    // Bounded: a despawn handler that spawns again must not keep this going forever.
    for (std::size_t left = _spawned; left > 0 && _oldest != None; --left)
        Release(_oldest, true);
}

void ObjectPool::Notify(std::int32_t index, bool spawned)
{
    // Both bounds are copied out before the first call, as this reference may dangle once a
    // handler makes _entries grow.
    const Entry& entry = _entries[static_cast<std::size_t>(index)];
    const std::size_t begin = entry.firstPoolable;
    const std::size_t end = begin + entry.poolableCount;
    // By index: a handler that makes the pool grow moves both vectors.
    for (std::size_t i = begin; i < end; ++i)
    {
        // Checked anew for each component, since an earlier handler may have destroyed it.
        const Component* component = _poolables[i].component.Get();
        if (!component || component->IsDestroyRequested()) continue;
        IPoolable* p = _poolables[i].poolable;
        if (spawned)
            p->OnSpawned();
        else
            p->OnDespawned();
    }
}

void ObjectPool::WarnMissingComponent(const SceneObject& object, std::type_index type) const
{
    Log::Warning(fmt::format("ObjectPool '{}': the spawned '{}' has no {}", Owner().Name(), object.Name(),
                             TypeRegistry::Instance().NameOf(type)));
}
} // namespace Engine
