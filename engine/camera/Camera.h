#pragma once

#include "engine/camera/CameraProjection.h"
#include "engine/camera/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine
{
// A camera on a scene object: it looks along the object's forward (+z) from the object's world
// position. Screen points are pixels of the runtime Input's screen, origin at the bottom-left.
class Camera : public Component
{
public:
    // The tag that marks the main camera.
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // Parallel projection of height 2 x orthographicSize instead of a perspective one.
    bool orthographic = false;
    // Vertical field of view, degrees (perspective).
    float fieldOfView = 60.0f;
    // Half the view's height, world units (orthographic).
    float orthographicSize = 5.0f;
    // World units along the view direction.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The first active-and-enabled camera whose object is tagged "MainCamera", otherwise the first
    // active-and-enabled camera at all; "first" is the order in which they became enabled. Null when
    // there is none (or no runtime). Do not keep the pointer across frames: hold a Ref.
    static Camera* Main();

    // The camera's math with its current transform and the runtime's screen size.
    CameraProjection Projection() const;
    // The ray from the near plane through a screen point (pixels); its direction is a unit vector.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // x, y: screen pixels; z: depth in front of the camera, world units (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point at screen pixel (x, y) and view depth z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace Engine
