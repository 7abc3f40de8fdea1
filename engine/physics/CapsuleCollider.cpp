/*
 * Computes a capsule collider's world-space shape, a segment with a radius, from its fields and
 * transform, and registers those fields by name.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
const auto registration =
    ComponentType<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", static_cast<bool CapsuleCollider::*>(&CapsuleCollider::isTrigger))
        .Field("center", static_cast<Vector3 CapsuleCollider::*>(&CapsuleCollider::center))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
} // namespace

Shape CapsuleCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    // An axis outside 0 to 2 falls back to y rather than reading past the vector.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float along = std::fabs(s[axis]);
    // The remainder wraps to the two other axes: for axis 2 they are 0 and 1.
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    const float r = std::fabs(radius) * across;
    // Half the segment between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. A
    // height below twice the radius gives 0, which leaves a sphere.
    const float half = std::max(std::fabs(height) * along * 0.5f - r, 0.0f);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    const Vector3 c = t.TransformPoint(center);
    const Vector3 a = t.Rotation() * localAxis;
    return Shape::MakeCapsule(c - a * half, c + a * half, r);
}

void CapsuleCollider::WriteShapeFields(float (&out)[5]) const
{
    // Direction goes out as set, before the fallback to y.
    out[0] = radius;
    out[1] = height;
    out[2] = static_cast<float>(direction);
    out[3] = out[4] = 0.0f;
}
} // namespace Engine
