#pragma once

#include "engine/camera/CameraProjection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
// A camera's world-to-screen math with everything that does not change within a frame worked out
// once (the turn as three axes, the view's extent), so projecting many vertices stays cheap. It gives
// the same screen points as CameraProjection::WorldToScreenPoint.
class ViewProjector
{
public:
    explicit ViewProjector(const CameraProjection& projection);

    // Camera space: x to the right, y up, z the depth along the view direction (world units).
    Vector3 ToView(const Vector3& world) const
    {
        const Vector3 d = world - _position;
        return {Vector3::Dot(d, _right), Vector3::Dot(d, _up), Vector3::Dot(d, _forward)};
    }
    // A camera-space point on the screen, game pixels (origin bottom-left). The depth must be
    // positive for a perspective camera.
    Vector2 ToScreen(const Vector3& view) const
    {
        const float inv = _orthographic ? 1.0f : 1.0f / view.z;
        return {_centre.x + view.x * inv * _pixels.x, _centre.y + view.y * inv * _pixels.y};
    }
    // Screen pixels per world unit on a plane facing the camera at `depth` world units; 0 for a depth
    // at or behind the camera (perspective).
    float PixelsPerUnit(float depth) const;
    // Whether a view-space depth lies between the near and the far plane.
    bool InDepthRange(float depth) const { return depth >= _near && depth <= _far; }
    // Whether a sphere (view-space centre, radius in world units) may show: not wholly behind the near
    // plane, beyond the far one, or off a side of the view.
    bool MayShow(const Vector3& viewCentre, float radius) const;

    const Vector3& Position() const { return _position; }
    // World directions of the camera's right, up and view axes (unit).
    const Vector3& Right() const { return _right; }
    const Vector3& Up() const { return _up; }
    const Vector3& Forward() const { return _forward; }
    bool Orthographic() const { return _orthographic; }
    float NearPlane() const { return _near; }
    Vector2 ScreenSize() const { return _screen; }

private:
    Vector3 _position;
    Vector3 _right;
    Vector3 _up;
    Vector3 _forward;
    Vector2 _screen;
    Vector2 _centre;
    // Pixels per unit of x/z (perspective) or of world units (orthographic).
    Vector2 _pixels;
    // Half the view's extent at depth 1 (perspective) or in world units (orthographic).
    Vector2 _half;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
};
} // namespace Engine
