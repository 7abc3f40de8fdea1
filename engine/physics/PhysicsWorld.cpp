#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{
PhysicsWorld::PhysicsWorld(Runtime& runtime) : _runtime(runtime)
{
    _hook = runtime.AddHook(Runtime::Phase::FixedStep, [this] { Step(_runtime.Clock().FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld()
{
    _runtime.RemoveHook(_hook);
    for (Collider* c : _colliders)
    {
        c->_world = nullptr;
        c->_slot = -1;
    }
    for (Rigidbody* b : _bodies)
    {
        b->_world = nullptr;
        b->_slot = -1;
    }
}

void PhysicsWorld::Register(Collider& collider)
{
    if (collider._world) return;
    CollisionWorld::ShapeOptions options;
    options.userData = &collider;
    options.layer = collider.Owner().Layer();
    options.trigger = collider.isTrigger;
    collider._world = this;
    collider._slot = static_cast<std::int32_t>(_colliders.size());
    _colliders.push_back(&collider);
    _keys.emplace_back();
    // Start disabled with an empty sphere; Sync gives it its real shape (or keeps it out if that is bad).
    options.enabled = false;
    collider._shape = _collision.Add(Shape::MakeSphere(collider.GetTransform().Position(), 0.0f), options);
    if (collider._shape.IsNull())
    {
        // The position itself is not finite: keep the collider registered but out of the world.
        collider._shape = _collision.Add(Shape::MakeSphere({}, 0.0f), options);
    }
    collider._warnedBadShape = false;
    Sync(collider);
}

void PhysicsWorld::Unregister(Collider& collider)
{
    if (collider._world != this) return;
    _collision.Remove(collider._shape);
    const auto slot = static_cast<std::size_t>(collider._slot);
    Collider* last = _colliders.back();
    _colliders[slot] = last;
    _keys[slot] = _keys.back();
    last->_slot = static_cast<std::int32_t>(slot);
    _colliders.pop_back();
    _keys.pop_back();
    collider._world = nullptr;
    collider._slot = -1;
    collider._shape = {};
}

void PhysicsWorld::Register(Rigidbody& body)
{
    if (body._world) return;
    body._world = this;
    body._slot = static_cast<std::int32_t>(_bodies.size());
    _bodies.push_back(&body);
    ++_bodyChanges;
}

void PhysicsWorld::Unregister(Rigidbody& body)
{
    if (body._world != this) return;
    const auto slot = static_cast<std::size_t>(body._slot);
    Rigidbody* last = _bodies.back();
    _bodies[slot] = last;
    last->_slot = static_cast<std::int32_t>(slot);
    _bodies.pop_back();
    ++_bodyChanges;
    body._world = nullptr;
    body._slot = -1;
}

void PhysicsWorld::SetLayersInteract(int layerA, int layerB, bool interact)
{
    _collision.SetLayersInteract(layerA, layerB, interact);
}

Collider* PhysicsWorld::ColliderOf(ShapeId id) const
{
    return static_cast<Collider*>(_collision.UserData(id));
}

void PhysicsWorld::Sync(Collider& collider)
{
    ColliderSyncKey& current = _keys[static_cast<std::size_t>(collider._slot)];
    // A destroyed collider stays registered until it is freed at the end of the frame; queries skip it now.
    if (collider.IsDestroyRequested())
    {
        _collision.SetEnabled(collider._shape, false);
        current.depth = -1;
        return;
    }
    // Most colliders stand still, and the moving ones mostly only translate: compare what the shape is made
    // of with what it was made of last time, in place, which costs a few loads instead of the transform
    // products.
    const ColliderSyncKey& old = current;
    constexpr int MaxDepth = ColliderSyncKey::MaxDepth;
    float fields[5];
    collider.WriteShapeFields(fields);
    // While no object's layer changed, the owner's layer is the one read before; the owner's block is then
    // left unread.
    const std::uint64_t layers = SceneObject::LayerChanges();
    bool same = old.depth >= 0 && old.depth <= MaxDepth &&
                (old.layers == layers || old.layer == collider.Owner().Layer()) &&
                old.trigger == collider.isTrigger && old.center == collider.center;
    current.layers = layers;
    for (int i = 0; same && i < 5; ++i)
        same = fields[i] == old.fields[i];
    bool moved = false;
    // While no object changed parents the recorded chain still stands: each level's change count tells at
    // once whether its local values changed, and only a changed level's values are read; no walk up the
    // objects.
    const bool chainKnown = same && old.hierarchy == SceneObject::HierarchyChanges();
    bool versionsSame = chainKnown;
    if (chainKnown)
    {
        // A level that only moved takes its new position and count at once: the translation below and the
        // unmoved case keep them, and a rebuild writes the whole key again.
        for (int depth = 0; depth < old.depth; ++depth)
        {
            ColliderSyncKey::Level& level = current.levels[depth];
            const Transform* t = level.transform;
            if (t->Version() == level.version) continue;
            versionsSame = false;
            if (t->LocalRotation() != level.rotation || t->LocalScale() != level.scale)
            {
                same = false;
                break;
            }
            const Vector3 position = t->LocalPosition();
            moved = moved || position != level.position;
            level.position = position;
            level.version = t->Version();
        }
    }
    else if (same)
    {
        int depth = 0;
        const Transform* t = &collider.GetTransform();
        for (; t && same; t = t->Parent(), ++depth)
        {
            same = depth < old.depth;
            if (!same) break;
            const ColliderSyncKey::Level& level = old.levels[depth];
            same = t == level.transform && t->LocalRotation() == level.rotation &&
                   t->LocalScale() == level.scale;
            moved = moved || t->LocalPosition() != level.position;
        }
        same = same && !t && depth == old.depth;
    }
    if (same && old.bodies != _bodyChanges)
    {
        // Some rigid body came or went (a shot from the pool): most colliders keep the body they had.
        const Rigidbody* body = collider.AttachedRigidbody();
        if ((body ? body->InstanceId() : 0) == old.bodyId)
            current.bodies = _bodyChanges;
        else
            same = false;
    }
    if (same && !moved)
    {
        // Values set again to what they were: record the counts, so the next sync takes the short way.
        if (!versionsSame && !chainKnown) RecordVersions(current);
        return;
    }
    if (same && old.translations < ColliderSyncKey::MaxTranslations)
    {
        // Only positions changed along an unchanged chain of rotations and scales: the whole shape moves by
        // the world position's change, through an unchanged parent too. Each translation rounds a little,
        // so a rebuild now and then keeps the shape from drifting off its transform.
        // The chain is the recorded one: its first level is the collider's own transform.
        const Vector3 position = old.levels[0].transform->Position();
        const Vector3 delta = position - old.worldPosition;
        // A position gone bad takes the rebuild below, which leaves the collider out with a warning.
        if (std::isfinite(delta.x) && std::isfinite(delta.y) && std::isfinite(delta.z) &&
            _collision.Translate(collider._shape, delta))
        {
            if (!chainKnown) RecordVersions(current);
            current.worldPosition = position;
            ++current.translations;
            return;
        }
    }

    ColliderSyncKey key;
    key.depth = 0;
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    {
        if (key.depth == MaxDepth)
        {
            key.depth = MaxDepth + 1;
            break;
        }
        key.levels[key.depth] = {t, t->Version(), t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
        ++key.depth;
    }
    key.center = collider.center;
    std::copy(fields, fields + 5, key.fields);
    key.layer = collider.Owner().Layer();
    key.layers = layers;
    key.trigger = collider.isTrigger;
    key.bodies = _bodyChanges;
    key.worldPosition = collider.GetTransform().Position();
    key.translations = 0;
    key.hierarchy = SceneObject::HierarchyChanges();
    const bool chainSame =
        key.depth == old.depth && key.depth <= MaxDepth && key.bodies == old.bodies &&
        std::equal(key.levels, key.levels + key.depth, old.levels,
                   [](const auto& a, const auto& b) { return a.transform == b.transform; });

    const Shape shape = collider.ComputeWorldShape();
    if (!shape.IsValid())
    {
        // A NaN or infinite transform or field: the collider leaves the world until it is sound again.
        if (!collider._warnedBadShape)
            Log::Warning("Physics: collider on \"" + collider.Owner().Name() +
                         "\" has a NaN or infinite size or position; it is left out of the world");
        collider._warnedBadShape = true;
        _collision.SetEnabled(collider._shape, false);
        current.depth = -1;
        return;
    }
    collider._warnedBadShape = false;
    // The attached body only changes with the parent chain or when a rigid body comes or goes. It is set
    // first: it decides which tree the shape goes into once enabled.
    key.bodyId = old.bodyId;
    if (!chainSame)
    {
        const Rigidbody* body = collider.AttachedRigidbody();
        key.bodyId = body ? body->InstanceId() : 0;
        _collision.SetBody(collider._shape, body != nullptr, key.bodyId);
    }
    _collision.SetShape(collider._shape, shape);
    _collision.SetEnabled(collider._shape, true);
    if (_collision.Layer(collider._shape) != key.layer) _collision.SetLayer(collider._shape, key.layer);
    _collision.SetTrigger(collider._shape, key.trigger);
    current = key;
}

void PhysicsWorld::RecordVersions(ColliderSyncKey& key)
{
    for (int depth = 0; depth < key.depth; ++depth)
    {
        ColliderSyncKey::Level& level = key.levels[depth];
        level.position = level.transform->LocalPosition();
        level.version = level.transform->Version();
    }
    key.hierarchy = SceneObject::HierarchyChanges();
}

namespace
{
// Colliders, bodies and their transforms lie all over the heap, and with thousands of them a loop over them
// waits on memory more than it computes: each is fetched some iterations ahead, and its transform a few
// iterations later, once the object naming it has arrived.
constexpr std::size_t ObjectAhead = 8;
constexpr std::size_t TransformAhead = 4;

void Fetch(const void* object, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(object);
    for (std::size_t line = 0; line < size; line += 64)
        __builtin_prefetch(bytes + line);
}
} // namespace

void PhysicsWorld::SyncTransforms()
{
    // A collider's transform is the one its last sync recorded.
    const std::size_t count = _colliders.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + ObjectAhead < count) Fetch(_colliders[i + ObjectAhead], sizeof(Collider));
        if (i + TransformAhead < count)
        {
            const ColliderSyncKey& key = _keys[i + TransformAhead];
            if (key.depth > 0) Fetch(key.levels[0].transform, 128);
        }
        Sync(*_colliders[i]);
    }
    _collision.Optimize();
}

void PhysicsWorld::SyncForQuery()
{
    if (autoSyncTransforms) SyncTransforms();
}

void PhysicsWorld::Step(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0f)
    {
        Log::Warning("Physics: refused a step of " + std::to_string(seconds) + " s");
        return;
    }
    if (_sending) return; // a step asked for from inside a trigger call would re-enter the dispatch
    const std::size_t count = _bodies.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i + ObjectAhead < count) Fetch(_bodies[i + ObjectAhead], 128);
        if (i + TransformAhead < count) Fetch(&_bodies[i + TransformAhead]->GetTransform(), 128);
        Rigidbody* body = _bodies[i];
        const Vector3 v = body->velocity;
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        Transform& t = body->GetTransform();
        t.SetPosition(t.Position() + v * seconds);
    }
    SyncTransforms();
    _collision.UpdateTriggerPairs(_entered);
    SendEntries();
}

void PhysicsWorld::SendEntries()
{
    if (_entered.empty()) return;
    // Take handles first: the calls may disable, destroy or add colliders, which changes the world.
    _entries.clear();
    for (const ShapePair& pair : _entered)
    {
        Collider* a = ColliderOf(pair.a);
        Collider* b = ColliderOf(pair.b);
        if (a && b) _entries.push_back({Ref<Collider>(a), Ref<Collider>(b)});
    }
    _sending = true;
    Lifecycle& lifecycle = _runtime.Dispatch();
    for (const Entry& e : _entries)
    {
        auto live = [](const Ref<Collider>& r)
        {
            const Collider* c = r.Get();
            return c && c->IsActiveAndEnabled() && !c->IsDestroyRequested();
        };
        // Each side hears of the entry while its own collider is still in play; the other one is named
        // even if an earlier call switched it off (it did enter during this step).
        if (live(e.first) && e.second) lifecycle.SendTriggerEntered(e.first->Owner(), *e.second);
        if (live(e.second) && e.first) lifecycle.SendTriggerEntered(e.second->Owner(), *e.first);
    }
    _sending = false;
    _entries.clear();
}
} // namespace Engine
