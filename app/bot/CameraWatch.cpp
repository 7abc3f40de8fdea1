/*
 * Compares the main camera's pose with the one kept from the previous call; each call replaces the
 * kept pose, so a second look in the same frame would find no movement and hide the real answer.
 */
#include "app/bot/CameraWatch.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Kestrune::App
{
namespace
{
bool Near(float a, float b)
{
    return std::fabs(a - b) <= CameraWatch::StillTolerance;
}
} // namespace

bool CameraWatch::IsStill()
{
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera)
    {
        // Without this, a returning camera would be compared with an outdated pose.
        _hasPose = false;
        return false;
    }
    const Engine::Transform& t = camera->GetTransform();
    const Engine::Vector3 p = t.Position();
    const Engine::Quaternion r = t.Rotation();
    const bool still = _hasPose && Near(p.x, _position.x) && Near(p.y, _position.y) &&
                       Near(p.z, _position.z) && Near(r.x, _rotation.x) && Near(r.y, _rotation.y) &&
                       Near(r.z, _rotation.z) && Near(r.w, _rotation.w);
    _hasPose = true;
    _position = p;
    _rotation = r;
    return still;
}
} // namespace Kestrune::App
