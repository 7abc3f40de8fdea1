#pragma once

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{
class IPoolable;

// Hands out reusable copies of a template. Spawning activates a ready copy at a position and
// rotation; despawning deactivates it and makes it ready again. The copies are children of the
// pool's object (keep that object still: its children move with it) and die with it.
//
// `capacity` copies are made when the pool is created (or at the first Spawn, or by Prewarm); they
// stay inactive, so nothing of them wakes before their first spawn. Once every copy has been spawned
// once, spawning and despawning allocate nothing. When every copy is in use, `overflow` decides.
// The IPoolable components of a copy are gathered when it is made; ones added later are not told.
class ObjectPool : public Component
{
public:
    enum class Overflow : std::uint8_t
    {
        // Makes one more copy, with a warning naming the new size: a capacity too small for the game.
        Grow,
        // Refuses the spawn with a warning; Spawn returns null.
        Refuse,
        // Despawns the copy spawned longest ago and spawns it again, silently.
        ReuseOldest,
    };
    // Makes one copy as a child of `parent` (an inactive object) and returns it; null on failure.
    using Factory = std::function<SceneObject*(SceneObject& parent)>;

    // Most copies one pool makes, whatever `capacity` and growth ask for.
    static constexpr int MaximumObjects = 10000;

    // What the pool copies; editor-set (or a factory set from code).
    Template objectTemplate;
    // Copies made at creation, 0 to MaximumObjects.
    int capacity = 10;
    Overflow overflow = Overflow::Grow;
    // true: a spawned copy that something else deactivated (a projectile switching itself off on
    // impact) counts as despawned when the pool next runs short; it gets OnDespawned then.
    bool reclaimInactive = true;

    // Makes copies with `factory` instead of `objectTemplate`. Set it before the first copy is made.
    void SetFactory(Factory factory) { _factory = std::move(factory); }
    // Makes the `capacity` copies now, if not made yet; false when no copy could be made.
    bool Prewarm();

    // A ready copy, placed at the world position and rotation, activated, then told OnSpawned.
    // Null (with a warning) when the pool is exhausted and refuses, or no copy can be made.
    SceneObject* Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::Identity());
    // The same, returning the copy's component T (null, with a warning, when the copy has none;
    // the copy stays spawned then).
    template <class T> T* Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::Identity())
    {
        SceneObject* object = Spawn(position, rotation);
        if (!object) return nullptr;
        T* component = object->GetComponent<T>();
        if (!component) WarnMissingComponent(*object, typeid(T));
        return component;
    }
    // Tells the copy OnDespawned, deactivates it and makes it ready again. False, with a warning, for
    // an object that this pool did not make or that is not spawned.
    bool Despawn(SceneObject& object);
    bool Despawn(Component& component) { return Despawn(component.Owner()); }
    // Despawns every spawned copy, oldest first.
    void DespawnAll();

    // Whether this pool made `object` (and it still exists).
    bool Owns(const SceneObject& object) const { return IndexOf(object) >= 0; }
    bool IsSpawned(const SceneObject& object) const;
    // Copies in existence; copies destroyed by others are no longer counted.
    std::size_t CountAll() const { return _alive; }
    // Copies out of the pool.
    std::size_t CountSpawned() const { return _spawned; }
    // Copies ready to spawn.
    std::size_t CountReady() const { return _alive - _spawned; }

    // The pool that made `object`; false when it came from no pool (or the pool is gone).
    static bool TryGetPool(const SceneObject& object, ObjectPool*& pool);

protected:
    void OnCreate() override;

private:
    static constexpr std::int32_t None = -1;
    struct Entry
    {
        Ref<SceneObject> object;
        std::int32_t previous = None;    // spawn order: towards the oldest
        std::int32_t next = None;        // towards the newest
        std::uint32_t firstPoolable = 0; // its IPoolable components in _poolables
        std::uint32_t poolableCount = 0;
        bool spawned = false;
        bool lost = false; // destroyed by someone else
    };
    struct PoolableSlot
    {
        Ref<Component> component; // says whether `poolable` may still be called
        IPoolable* poolable = nullptr;
    };

    int ClampedCapacity() const;
    bool MakeCopy();
    std::int32_t TakeReady();
    std::int32_t IndexOf(const SceneObject& object) const;
    void Link(std::int32_t index);
    void Unlink(std::int32_t index);
    void MarkLost(std::int32_t index);
    void Reclaim();
    void Release(std::int32_t index, bool deactivate);
    void Notify(std::int32_t index, bool spawned);
    void WarnMissingComponent(const SceneObject& object, std::type_index type) const;

    Factory _factory;
    std::vector<Entry> _entries;
    std::vector<std::int32_t> _ready;
    std::vector<PoolableSlot> _poolables;
    std::unordered_map<std::uint64_t, std::int32_t> _indexByObject; // instance id -> entry
    Ref<SceneObject> _workshop; // inactive child where copies are made before they join the pool
    std::int32_t _oldest = None;
    std::int32_t _newest = None;
    std::size_t _alive = 0;
    std::size_t _spawned = 0;
    bool _warmed = false;
    bool _lostReported = false;
    // Growth is reported once per pool: fast play would otherwise write a line per spawn.
    bool _growthReported = false;
};
} // namespace Engine
