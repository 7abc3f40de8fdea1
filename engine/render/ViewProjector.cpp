#include "engine/render/ViewProjector.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
ViewProjector::ViewProjector(const CameraProjection& p)
{
    _position = p.position;
    const Quaternion q = p.rotation.Normalized();
    _right = q * Vector3::Right();
    _up = q * Vector3::Up();
    _forward = q * Vector3::Forward();
    _screen = {std::max(p.screenSize.x, 1.0f), std::max(p.screenSize.y, 1.0f)};
    _centre = _screen * 0.5f;
    _orthographic = p.orthographic;
    const float aspect = _screen.x / _screen.y;
    // The same extent as the camera's own math, so both agree on every point.
    if (_orthographic)
    {
        _half = {p.orthographicSize * aspect, p.orthographicSize};
    }
    else
    {
        const float tanHalf = std::tan(Mathf::Clamp(p.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        _half = {tanHalf * aspect, tanHalf};
    }
    const auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1e-12f; };
    _pixels = {_centre.x / safe(_half.x), _centre.y / safe(_half.y)};
    _near = p.nearClipPlane;
    _far = p.farClipPlane;
}

float ViewProjector::PixelsPerUnit(float depth) const
{
    if (_orthographic) return _pixels.y;
    return depth > 0.0f ? _pixels.y / depth : 0.0f;
}

bool ViewProjector::MayShow(const Vector3& c, float radius) const
{
    if (c.z + radius < _near || c.z - radius > _far) return false;
    if (_orthographic) return std::fabs(c.x) - radius <= _half.x && std::fabs(c.y) - radius <= _half.y;
    // Against each side plane through the eye: the sphere is out when its centre lies beyond the plane
    // by more than its radius (the planes' normals scaled by 1/sqrt(1 + half^2)).
    const float nx = 1.0f / std::sqrt(1.0f + _half.x * _half.x);
    const float ny = 1.0f / std::sqrt(1.0f + _half.y * _half.y);
    if ((std::fabs(c.x) - c.z * _half.x) * nx > radius) return false;
    if ((std::fabs(c.y) - c.z * _half.y) * ny > radius) return false;
    return true;
}
} // namespace Engine
