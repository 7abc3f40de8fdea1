/*
 * Registers a collider with the physics world while it is enabled, and answers questions about its
 * body, tag and bounds.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{
// Covers a collider destroyed while still registered, which would leave the world a dangling
// pointer.
Collider::~Collider()
{
    if (_world) _world->Unregister(*this);
}

void Collider::OnEnable()
{
    Runtime::Current().Service<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable()
{
    if (_world) _world->Unregister(*this);
}

// An inactive body does not end the search; the walk goes on to the parents.
Rigidbody* Collider::AttachedRigidbody() const
{
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = CastComponent<Rigidbody>(c.get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

bool Collider::CompareTag(std::string_view tag) const
{
    return Owner().CompareTag(tag);
}

Aabb Collider::Bounds() const
{
    Shape shape;
    // The stored shape, not one computed afresh from the transform.
    if (_world && _world->Collision().TryGetShape(_shape, shape)) return shape.Bounds();
    return {};
}
} // namespace Engine
