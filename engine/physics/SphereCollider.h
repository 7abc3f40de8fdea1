#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A sphere collider; a non-uniform object scale uses its largest axis.
class SphereCollider final : public Collider
{
public:
    // Before the object's scale, world units.
    float radius = 0.5f;

    Shape ComputeWorldShape() const override;

protected:
    void WriteShapeFields(float (&out)[5]) const override;
};
} // namespace Engine
