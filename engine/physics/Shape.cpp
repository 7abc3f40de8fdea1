/*
 * Builds the three kinds of world-space solid, and answers two questions about one: which
 * axis-aligned box encloses it, and whether its numbers are usable. The Make functions store what
 * they are given without checking it, so bad input shows up only when IsValid is asked.
 */
#include "engine/physics/Shape.h"

#include <cmath>

namespace Engine
{
namespace
{
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Shape Shape::MakeSphere(const Vector3& center, float radius)
{
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape Shape::MakeCapsule(const Vector3& a, const Vector3& b, float radius)
{
    Shape s;
    s.kind = Kind::Capsule;
    s.center = (a + b) * 0.5f;
    s.segmentA = a;
    s.segmentB = b;
    s.radius = radius;
    return s;
}

Shape Shape::MakeBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation)
{
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    // Bounds relies on unit axes: a longer axis would inflate the box, a shorter one would cut
    // corners off.
    const Quaternion q = rotation.Normalized();
    s.axisX = q * Vector3::Right();
    s.axisY = q * Vector3::Up();
    s.axisZ = q * Vector3::Forward();
    return s;
}

Aabb Shape::Bounds() const
{
    switch (kind)
    {
    case Kind::Sphere:
    {
        const Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    case Kind::Capsule:
    {
        const Vector3 r{radius, radius, radius};
        return {Vector3::Min(segmentA, segmentB) - r, Vector3::Max(segmentA, segmentB) + r};
    }
    case Kind::Box:
        break;
    }
    // Each world extent adds up how far the three half sizes reach along that world axis, signs
    // dropped to get the farthest corner. Half sizes (2, 1, 1) turned 90 degrees about y swap x
    // and z, so e is (1, 1, 2).
    const Vector3 e{std::fabs(axisX.x) * halfExtents.x + std::fabs(axisY.x) * halfExtents.y +
                        std::fabs(axisZ.x) * halfExtents.z,
                    std::fabs(axisX.y) * halfExtents.x + std::fabs(axisY.y) * halfExtents.y +
                        std::fabs(axisZ.y) * halfExtents.z,
                    std::fabs(axisX.z) * halfExtents.x + std::fabs(axisY.z) * halfExtents.y +
                        std::fabs(axisZ.z) * halfExtents.z};
    return {center - e, center + e};
}

bool Shape::IsValid() const
{
    // The isfinite test is what catches a NaN radius, since NaN < 0 is false.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return false;
    switch (kind)
    {
    case Kind::Sphere:
        return true;
    case Kind::Capsule:
        return Finite(segmentA) && Finite(segmentB);
    case Kind::Box:
        return Finite(halfExtents) && halfExtents.x >= 0.0f && halfExtents.y >= 0.0f &&
               halfExtents.z >= 0.0f && Finite(axisX) && Finite(axisY) && Finite(axisZ);
    }
    return false;
}
} // namespace Engine
