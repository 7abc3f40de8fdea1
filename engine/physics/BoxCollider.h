#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A box collider, turned with its object.
class BoxCollider final : public Collider
{
public:
    // Edge lengths along the object's local axes, before the object's scale.
    Vector3 size = Vector3::One();

    Shape ComputeWorldShape() const override;

protected:
    void WriteShapeFields(float (&out)[5]) const override;
};
} // namespace Engine
