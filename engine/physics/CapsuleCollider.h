#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A capsule collider: a cylinder with hemispherical caps, along one of the object's local axes.
class CapsuleCollider final : public Collider
{
public:
    // Before the object's scale; the largest scale of the two other axes applies.
    float radius = 0.5f;
    // Full length from cap tip to cap tip, before the scale along the axis; never less than twice the radius.
    float height = 2.0f;
    // The axis the capsule lies along: 0 is local x, 1 local y, 2 local z.
    int direction = 1;

    Shape ComputeWorldShape() const override;

protected:
    void WriteShapeFields(float (&out)[5]) const override;
};
} // namespace Engine
