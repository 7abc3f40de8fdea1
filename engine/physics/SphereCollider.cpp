#include "engine/physics/SphereCollider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
#if __has_include("engine/assets/LoadContext.h")
const auto registration =
    ComponentType<SphereCollider>("SphereCollider")
        .Field("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger))
        .Field("center", static_cast<Vector3 SphereCollider::*>(&SphereCollider::center))
        .Field("radius", &SphereCollider::radius);
#else
// Vector fields need the scene-file codecs; until they are in the tree only the others are registered.
const auto registration =
    ComponentType<SphereCollider>("SphereCollider")
        .Field("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger))
        .Field("radius", &SphereCollider::radius);
#endif
} // namespace

Shape SphereCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::MakeSphere(t.TransformPoint(center), std::fabs(radius) * scale);
}
} // namespace Engine
