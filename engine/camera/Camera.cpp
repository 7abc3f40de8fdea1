/*
 * Ties a scene camera to the runtime. Enabling and disabling keep the CameraRegistry up to date,
 * and Main asks that registry for its choice. The conversions build a new CameraProjection on each
 * call, so a moved transform or resized screen takes effect at once.
 */
#include "engine/camera/Camera.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

namespace Engine
{
namespace
{
// Initialised with the program's statics, so nothing has to call it. A new public field needs its
// own line here to be registered with the type.
const auto registration = ComponentType<Camera>("Camera")
                              .Field("orthographic", &Camera::orthographic)
                              .Field("fieldOfView", &Camera::fieldOfView)
                              .Field("orthographicSize", &Camera::orthographicSize)
                              .Field("nearClipPlane", &Camera::nearClipPlane)
                              .Field("farClipPlane", &Camera::farClipPlane);
} // namespace

Camera* Camera::Main()
{
    if (!Runtime::HasCurrent()) return nullptr;
    // TryService can give null, for instance before a camera was ever enabled; that counts as
    // having no main camera.
    const CameraRegistry* registry = Runtime::Current().TryService<CameraRegistry>();
    return registry ? registry->Main() : nullptr;
}

CameraProjection Camera::Projection() const
{
    CameraProjection p;
    p.position = GetTransform().Position();
    p.rotation = GetTransform().Rotation();
    p.orthographic = orthographic;
    p.fieldOfView = fieldOfView;
    p.orthographicSize = orthographicSize;
    p.nearClipPlane = nearClipPlane;
    p.farClipPlane = farClipPlane;
    // Without a runtime the projection keeps its default screen of 1080 x 1920 pixels.
    if (Runtime::HasCurrent()) p.screenSize = Runtime::Current().Service<Input>().ScreenSize();
    return p;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const
{
    return Projection().ScreenPointToRay(screenPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return Projection().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return Projection().ScreenToWorldPoint(screen);
}

void Camera::OnEnable()
{
    Runtime::Current().Service<CameraRegistry>().Add(*this);
}

void Camera::OnDisable()
{
    // Leaving must not make a registry that nothing else would use.
    if (auto* registry = Runtime::Current().TryService<CameraRegistry>()) registry->Remove(*this);
}
} // namespace Engine
