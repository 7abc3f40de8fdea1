#pragma once

#include "engine/camera/Ray.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
// The math of a camera as a plain value: where it is, how it projects, and the screen it draws on.
// The camera looks along its local +z with +y up and +x to the right. Screen points are pixels with
// the origin at the bottom-left corner; the screen's centre is the view's centre.
struct CameraProjection
{
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    // Vertical field of view, degrees (perspective).
    float fieldOfView = 60.0f;
    // Half the view's height, world units (orthographic).
    float orthographicSize = 5.0f;
    // Distance of the near plane along the view direction, world units.
    float nearClipPlane = 0.3f;
    // Distance of the far plane, world units.
    float farClipPlane = 1000.0f;
    // Pixels; both at least 1 (smaller values are treated as 1).
    Vector2 screenSize{1080.0f, 1920.0f};

    // The ray from the near plane through a screen point; its direction is a unit vector.
    // Perspective rays fan out from the camera's position, orthographic rays run parallel to the view.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // x and y: screen pixels; z: distance in front of the camera along its view direction, world units
    // (negative for a point behind it, whose x and y are then mirrored through the centre).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse of WorldToScreenPoint: the world point at screen (x, y) and view depth z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Width over height of the screen.
    float Aspect() const;
};
} // namespace Engine
