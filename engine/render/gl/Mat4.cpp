/*
 * Matrix arithmetic for GL: products, point transforms, view and projection matrices. Points are
 * columns, so in a product the right-hand matrix acts first, as in projection * view.
 */
#include "engine/render/gl/Mat4.h"

namespace Engine
{
Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

Vector3 Mat4::TransformPoint(const Vector3& p) const
{
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Where w is 0 the sums are returned undivided instead of as infinities; affine matrices give
    // w = 1.
    const float inv = w != 0.0f ? 1.0f / w : 1.0f;
    return {(At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3)) * inv,
            (At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3)) * inv,
            (At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)) * inv};
}

Mat4 Mat4::View(const Vector3& position, const Vector3& right, const Vector3& up, const Vector3& forward)
{
    Mat4 r;
    const Vector3 axes[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row)
    {
        r.At(row, 0) = axes[row].x;
        r.At(row, 1) = axes[row].y;
        r.At(row, 2) = axes[row].z;
        // The negated dot product moves the origin, so `position` itself maps to (0, 0, 0).
        r.At(row, 3) = -Vector3::Dot(axes[row], position);
    }
    return r;
}

Mat4 Mat4::Perspective(float tanHalfFov, float aspect, float nearPlane, float farPlane)
{
    // Depth runs along +z here, so w is +z and the near plane maps to -1, the far one to +1.
    Mat4 r;
    // A new Mat4 is the identity; its 1 at (3, 3) would be added to w, which must be the depth
    // alone.
    r.m.fill(0.0f);
    r.At(0, 0) = 1.0f / (tanHalfFov * aspect);
    r.At(1, 1) = 1.0f / tanHalfFov;
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
    r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.At(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Mat4 r;
    r.At(0, 0) = 2.0f / (right - left);
    // For left 2 and right 6 the scale is 0.5 and the shift -2, so 2 maps to -1 and 6 to 1.
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 2) = 2.0f / (farPlane - nearPlane);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}
} // namespace Engine
