#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/ShapeId.h"

namespace Engine
{
// One hit of a query on a CollisionWorld.
struct ShapeHit
{
    ShapeId shape;
    // Contact point on the shape's surface, world units.
    Vector3 point;
    // Unit surface normal at the point, pointing out of the shape.
    Vector3 normal;
    // How far the ray (or the swept sphere's centre) travelled to the contact, world units.
    float distance = 0.0f;
};
} // namespace Engine
