/*
 * Turns the collider's centre, radius and object transform into a world-space sphere, and
 * registers its fields by name.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
const auto registration =
    ComponentType<SphereCollider>("SphereCollider")
        .Field("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger))
        .Field("center", static_cast<Vector3 SphereCollider::*>(&SphereCollider::center))
        .Field("radius", &SphereCollider::radius);
} // namespace

Shape SphereCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    // Absolute values keep a mirrored object's radius positive: scale (-3, 1, 2) with radius 0.5
    // gives 3 * 0.5 = 1.5.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::MakeSphere(t.TransformPoint(center), std::fabs(radius) * scale);
}

void SphereCollider::WriteShapeFields(float (&out)[5]) const
{
    out[0] = radius;
    // A sphere has one number to report; the rest are zeroed so no leftover values remain.
    out[1] = out[2] = out[3] = out[4] = 0.0f;
}
} // namespace Engine
