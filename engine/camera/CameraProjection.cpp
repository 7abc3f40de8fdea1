/*
 * Converts between screen pixels and world points by way of a normalised square and the camera's
 * local space. ToNormalised and HalfExtent supply the scaling for both directions, and the
 * position and rotation do the rest. Nothing is cached, so changed fields apply to the next call.
 */
#include "engine/camera/CameraProjection.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// A depth this close to the camera plane would divide by zero in a perspective projection.
constexpr float MinDepth = 1e-6f;

// Keeps the divisions by width and height finite: a 0 x 0 screen counts as 1 x 1, with aspect 1.
Vector2 SafeSize(Vector2 size)
{
    return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

// Half the view's extent at view depth 1 (perspective) or in world units (orthographic).
Vector2 HalfExtent(const CameraProjection& p)
{
    const float aspect = p.Aspect();
    // Size 5 on a 1080 x 1920 screen has aspect 0.5625 and half extents of 2.8125 by 5.
    if (p.orthographic) return {p.orthographicSize * aspect, p.orthographicSize};
    // The tangent grows without bound towards 180 degrees, and an angle of 0 would give an extent
    // of 0, by which WorldToScreenPoint divides.
    const float tanHalf = std::tan(Mathf::Clamp(p.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return {tanHalf * aspect, tanHalf};
}

// Screen pixels to the view's normalised square: -1 at the left/bottom edge, +1 at the right/top.
Vector2 ToNormalised(const CameraProjection& p, Vector2 screen)
{
    // On a 1080 pixel width, x = 810 gives 0.75 * 2 - 1 = 0.5.
    const Vector2 size = SafeSize(p.screenSize);
    return {screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
}
} // namespace

float CameraProjection::Aspect() const
{
    const Vector2 size = SafeSize(screenSize);
    return size.x / size.y;
}

Ray CameraProjection::ScreenPointToRay(Vector2 screenPoint) const
{
    const Vector2 n = ToNormalised(*this, screenPoint);
    const Vector2 half = HalfExtent(*this);
    if (orthographic)
    {
        const Vector3 local{n.x * half.x, n.y * half.y, nearClipPlane};
        return {position + rotation * local, rotation * Vector3::Forward()};
    }
    // This point lies at depth 1, so multiplying by `nearClipPlane` puts the origin on the near
    // plane.
    const Vector3 local{n.x * half.x, n.y * half.y, 1.0f};
    return {position + rotation * (local * nearClipPlane), (rotation * local).Normalized()};
}

Vector3 CameraProjection::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 local = rotation.Inverse() * (world - position);
    const Vector2 half = HalfExtent(*this);
    const Vector2 size = SafeSize(screenSize);
    Vector2 n;
    if (orthographic)
    {
        n = {local.x / half.x, local.y / half.y};
    }
    else
    {
        // Copying the sign keeps a point just behind the camera mirrored; the returned z is still
        // the unadjusted depth.
        const float depth = std::fabs(local.z) < MinDepth ? std::copysign(MinDepth, local.z) : local.z;
        n = {local.x / (depth * half.x), local.y / (depth * half.y)};
    }
    return {(n.x + 1.0f) * 0.5f * size.x, (n.y + 1.0f) * 0.5f * size.y, local.z};
}

Vector3 CameraProjection::ScreenToWorldPoint(const Vector3& screen) const
{
    const Vector2 n = ToNormalised(*this, {screen.x, screen.y});
    const Vector2 half = HalfExtent(*this);
    // A perspective view widens with depth, so the offset scales by z; at depth 0 each pixel maps
    // to the camera's position.
    const float scale = orthographic ? 1.0f : screen.z;
    const Vector3 local{n.x * half.x * scale, n.y * half.y * scale, screen.z};
    return position + rotation * local;
}
} // namespace Engine
