/*
 * Computes a box collider's world-space shape from its fields and transform, and registers those
 * fields by name.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine
{
namespace
{
// isTrigger and center are inherited, so their addresses are pointers to members of Collider; the
// casts retype them for BoxCollider.
const auto registration = ComponentType<BoxCollider>("BoxCollider")
                              .Field("isTrigger", static_cast<bool BoxCollider::*>(&BoxCollider::isTrigger))
                              .Field("center", static_cast<Vector3 BoxCollider::*>(&BoxCollider::center))
                              .Field("size", &BoxCollider::size);
} // namespace

Shape BoxCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    // Half extents, kept non-negative under a mirroring scale: size 2 at scale -3 gives 3.
    const Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                       std::fabs(size.z * scale.z) * 0.5f};
    return Shape::MakeBox(t.TransformPoint(center), half, t.Rotation());
}

void BoxCollider::WriteShapeFields(float (&out)[5]) const
{
    out[0] = size.x;
    out[1] = size.y;
    out[2] = size.z;
    out[3] = 0.0f;
    out[4] = 0.0f;
}
} // namespace Engine
