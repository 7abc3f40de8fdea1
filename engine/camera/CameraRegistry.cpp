/*
 * Holds cameras as references that read null once the camera is freed, each listed once, and picks
 * the main camera by scanning the list at every call, so nothing cached can go stale.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine
{
CameraRegistry::CameraRegistry()
{
    _cameras.reserve(8);
}

void CameraRegistry::Add(Camera& camera)
{
    for (const Ref<Camera>& c : _cameras)
        if (c == &camera) return;
    _cameras.emplace_back(&camera);
}

void CameraRegistry::Remove(Camera& camera)
{
    // Freed cameras go too: their Refs read as null.
    std::erase_if(_cameras, [&camera](const Ref<Camera>& c) { return !c || c == &camera; });
}

Camera* CameraRegistry::Main() const
{
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : _cameras)
    {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (c->Owner().CompareTag(Camera::MainCameraTag)) return c;
        // Only a fallback: a tagged camera later in the list still wins.
        if (!first) first = c;
    }
    return first;
}
} // namespace Engine
