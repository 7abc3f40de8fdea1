#pragma once

#include "engine/math/Vector3.h"

namespace Engine
{
// A half-line in world space.
struct Ray
{
    Vector3 origin;
    // Unit length when made by a camera.
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    constexpr Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_)
    {
    }

    // The point `distance` along the direction (world units when the direction is a unit vector).
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace Engine
