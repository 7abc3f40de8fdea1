#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeId.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>

namespace Engine
{
class PhysicsWorld;
class Rigidbody;
class Transform;

// Base of the collider components: a solid attached to its object's transform, found by the physics
// queries and, as a trigger, reporting entries. It takes part while active and enabled; its layer is the
// object's layer and its tag the object's tag. The shape follows the transform at each physics step and
// before each query (see PhysicsWorld::autoSyncTransforms).
class Collider : public Component
{
public:
    // A trigger volume reports entries (OnTriggerEntered) instead of being solid; queries still hit it
    // unless told to ignore triggers.
    bool isTrigger = false;
    // Centre of the shape in the object's local space (scaled and turned with it).
    Vector3 center;

    // The shape in world space as the transform and fields give it now.
    virtual Shape ComputeWorldShape() const = 0;
    // The rigid body this collider moves with: the nearest active one on its object or a parent; null if
    // none.
    Rigidbody* AttachedRigidbody() const;
    // Whether the collider's object carries `tag`.
    bool CompareTag(std::string_view tag) const;
    // The world-space bounds the physics world holds for it (empty box while not registered).
    Aabb Bounds() const;

    ~Collider() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Writes the fields the shape depends on besides the transform and `center`, so that the physics world
    // can tell when nothing changed.
    virtual void WriteShapeFields(float (&out)[5]) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr; // set while registered; the world outlives every scene of its runtime
    ShapeId _shape;
    std::int32_t _slot = -1;
    bool _warnedBadShape = false;
};
} // namespace Engine
