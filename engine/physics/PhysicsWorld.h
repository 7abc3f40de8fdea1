#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/ColliderSyncKey.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
class Runtime;

// The physics of one runtime (Runtime::Service<PhysicsWorld>()): the collision world of every active and
// enabled collider, and the fixed step, run from a FixedStep hook, that moves the rigid bodies, brings
// the shapes up to date with their transforms and sends the trigger entries.
//
// Trigger entry: in a step, a pair of colliders that starts overlapping (touching counts), of which at
// least one is a trigger and at least one moves with an active rigid body, calls OnTriggerEntered(other)
// on the active and enabled components of each collider's object: first those of the collider that was
// registered first, then the other's. A pair enters once and must separate (or a collider be disabled)
// before it can enter again. Colliders of the same rigid body never pair, nor do layers told apart with
// SetLayersInteract. The calls come after every body of the step has moved. A side whose own collider was
// disabled, deactivated or destroyed by an earlier call of the step is not called (its partner still is),
// and a component disabled or destroyed during the calls receives no further calls.
class PhysicsWorld
{
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // When set (the default), every query first brings each collider's shape up to date with its
    // transform, so a query sees objects moved earlier in the same frame. Clearing it makes queries cost
    // nothing per collider; shapes then follow only at physics steps and at SyncTransforms.
    bool autoSyncTransforms = true;

    // One physics step of `seconds` (the hook passes the clock's fixed step).
    void Step(float seconds);
    // Brings every registered collider's shape, layer and flags up to date with its object.
    void SyncTransforms();
    // Syncs when autoSyncTransforms is set; queries call it first.
    void SyncForQuery();

    // Whether colliders on the two layers can enter as trigger pairs (all can by default).
    void SetLayersInteract(int layerA, int layerB, bool interact);
    bool LayersInteract(int layerA, int layerB) const { return _collision.LayersInteract(layerA, layerB); }

    CollisionWorld& Collision() { return _collision; }
    const CollisionWorld& Collision() const { return _collision; }
    // The collider a shape of the collision world belongs to; null for a stale id.
    Collider* ColliderOf(ShapeId id) const;
    std::size_t ColliderCount() const { return _colliders.size(); }
    std::size_t RigidbodyCount() const { return _bodies.size(); }

    // Scratch buffers the queries reuse, so a warm query allocates nothing.
    std::vector<ShapeHit>& HitScratch() { return _hitScratch; }
    std::vector<ShapeId>& IdScratch() { return _idScratch; }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Entry
    {
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Sync(Collider& collider);
    // Takes the chain's positions and change counts into the key; the chain must be the recorded one, with
    // the recorded rotations and scales.
    static void RecordVersions(ColliderSyncKey& key);
    void SendEntries();

    Runtime& _runtime;
    std::uint64_t _hook = 0;
    CollisionWorld _collision;
    // Registered while active and enabled; each removes itself on disable, so no entry dangles.
    std::vector<Collider*> _colliders;
    std::vector<ColliderSyncKey> _keys; // by slot, as _colliders
    std::vector<Rigidbody*> _bodies;
    std::vector<ShapePair> _entered;
    std::vector<Entry> _entries;
    std::vector<ShapeHit> _hitScratch;
    std::vector<ShapeId> _idScratch;
    bool _sending = false;
    std::uint64_t _bodyChanges = 1; // counts rigid bodies coming and going, so colliders recheck their body
};
} // namespace Engine
