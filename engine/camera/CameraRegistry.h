#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Camera;

// The runtime's enabled cameras, in the order they became enabled (Runtime::Service<CameraRegistry>()).
// Cameras add themselves when enabled and leave when disabled.
class CameraRegistry
{
public:
    CameraRegistry();

    void Add(Camera& camera);
    void Remove(Camera& camera);
    // See Camera::Main.
    Camera* Main() const;
    std::size_t Count() const { return _cameras.size(); }

private:
    std::vector<Ref<Camera>> _cameras;
};
} // namespace Engine
