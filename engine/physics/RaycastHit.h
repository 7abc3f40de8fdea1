#pragma once

#include "engine/math/Vector3.h"

namespace Engine
{
class Collider;

// One hit of a physics query. The collider pointer is valid until the collider is destroyed at the end
// of a frame: use it at once and keep no hit across frames.
struct RaycastHit
{
    Collider* collider = nullptr;
    // Contact point on the collider's surface, world units.
    Vector3 point;
    // Unit surface normal at the point, pointing out of the collider.
    Vector3 normal;
    // How far the ray (or the cast sphere's centre) travelled to the contact, world units.
    float distance = 0.0f;
};
} // namespace Engine
