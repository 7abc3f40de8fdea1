#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
// Up to four floats that a tween interpolates: a float, a Vector2, a Vector3, a Color or a
// Quaternion, component by component, in that order. Unused components stay 0.
struct TweenValue
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    constexpr TweenValue() = default;
    constexpr TweenValue(float x) : v{x, 0.0f, 0.0f, 0.0f} {}
    constexpr TweenValue(Vector2 p) : v{p.x, p.y, 0.0f, 0.0f} {}
    constexpr TweenValue(const Vector3& p) : v{p.x, p.y, p.z, 0.0f} {}
    constexpr TweenValue(const Color& c) : v{c.r, c.g, c.b, c.a} {}
    constexpr TweenValue(const Quaternion& q) : v{q.x, q.y, q.z, q.w} {}

    constexpr float AsFloat() const { return v[0]; }
    constexpr Vector2 AsVector2() const { return {v[0], v[1]}; }
    constexpr Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
    constexpr Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
    constexpr Quaternion AsQuaternion() const { return {v[0], v[1], v[2], v[3]}; }
    constexpr bool operator==(const TweenValue&) const = default;
};
} // namespace Engine
