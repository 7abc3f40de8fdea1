#pragma once

#include "engine/math/Vector3.h"

#include <array>

namespace Engine
{
// A 4 x 4 matrix stored column by column, as GL's uniforms take it.
struct Mat4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Mat4 operator*(const Mat4& o) const;
    Vector3 TransformPoint(const Vector3& p) const;

    // World to view space of a camera-like frame: x along `right`, y along `up`, z (depth) along
    // `forward`, from `position`.
    static Mat4 View(const Vector3& position, const Vector3& right, const Vector3& up,
                     const Vector3& forward);
    // View space (depth along +z) to GL's clip space. `tanHalfFov` is tan(vertical field of view / 2).
    static Mat4 Perspective(float tanHalfFov, float aspect, float nearPlane, float farPlane);
    // View space to clip space for a box [left, right] x [bottom, top] x [nearPlane, farPlane].
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
};
} // namespace Engine
