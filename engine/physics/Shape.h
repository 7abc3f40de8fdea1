#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Aabb.h"

#include <cstdint>

namespace Engine
{
// A convex solid in world space: a sphere, a capsule (a segment swept by a radius) or an oriented box.
// Build one with the Make... functions; the unused members of the other kinds stay zero.
struct Shape
{
    enum class Kind : std::uint8_t
    {
        Sphere,
        Capsule,
        Box
    };

    Kind kind = Kind::Sphere;
    // Sphere and box centre, capsule midpoint.
    Vector3 center;
    // Sphere and capsule radius, world units.
    float radius = 0.0f;
    // Capsule segment ends (the centres of its two caps).
    Vector3 segmentA;
    Vector3 segmentB;
    // Box half sizes along its own axes.
    Vector3 halfExtents;
    // World directions of the box's local x, y and z axes (unit, orthogonal).
    Vector3 axisX = Vector3::Right();
    Vector3 axisY = Vector3::Up();
    Vector3 axisZ = Vector3::Forward();

    static Shape MakeSphere(const Vector3& center, float radius);
    static Shape MakeCapsule(const Vector3& a, const Vector3& b, float radius);
    static Shape MakeBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& rotation = Quaternion::Identity());

    // The smallest axis-aligned box around the shape.
    Aabb Bounds() const;
    // Every number finite and every size non-negative.
    bool IsValid() const;
};
} // namespace Engine
