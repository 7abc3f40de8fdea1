#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/scene/Component.h"

namespace Engine
{
// A place the main camera can be put: this object's world pose and a field of view. Of the
// active-and-enabled virtual cameras the one with the highest priority drives the main camera
// (see CameraDirector); switching one on or off is done by activating or deactivating its object.
class VirtualCamera : public Component
{
public:
    // Higher wins; among equals the one enabled last wins.
    int priority = 10;
    // Vertical, degrees; given to the main camera.
    float fieldOfView = 60.0f;
    // Unscaled seconds of the blend into this camera when it takes over; 0 cuts.
    float blendSeconds = 0.3f;

    // The pose it asks for now: its object's world position and rotation, and fieldOfView.
    CameraPose Pose() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace Engine
