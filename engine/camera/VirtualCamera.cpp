/*
 * Registers the component type and its fields, and keeps the camera listed with the director while
 * it is enabled; the pose is read from the transform on each call, so a moved object needs no new
 * registration.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine
{
namespace
{
const auto registration = ComponentType<VirtualCamera>("VirtualCamera")
                              .Field("priority", &VirtualCamera::priority)
                              .Field("fieldOfView", &VirtualCamera::fieldOfView)
                              .Field("blendSeconds", &VirtualCamera::blendSeconds);
} // namespace

CameraPose VirtualCamera::Pose() const
{
    return {GetTransform().Position(), GetTransform().Rotation(), fieldOfView};
}

void VirtualCamera::OnEnable()
{
    Runtime::Current().Service<CameraDirector>().Add(*this);
}

void VirtualCamera::OnDisable()
{
    // Unlike OnEnable, this tolerates a missing director.
    if (auto* director = Runtime::Current().TryService<CameraDirector>()) director->Remove(*this);
}
} // namespace Engine
