#pragma once

#include "engine/math/Vector3.h"

#include <cmath>

namespace Engine
{
// A rotation. Euler angles are in degrees and apply z first, then x, then y (so y is the outermost turn).
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) { return Euler(Vector3{xDeg, yDeg, zDeg}); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The rotation that turns forward (+z) to `forward` with `up` kept as close to +y as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Dot(const Quaternion& a, const Quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // Inline, as the products below: transforms, looks and emitters take them every frame.
    Quaternion Normalized() const
    {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const
    {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    bool operator==(const Quaternion&) const = default;
};
} // namespace Engine
