#pragma once

#include "engine/math/Vector3.h"

namespace Engine
{
// A half-line from `origin` along `direction` (world units; queries normalise the direction).
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    constexpr Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_)
    {
    }

    // The point `distance` units along the ray (for a unit direction).
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace Engine
