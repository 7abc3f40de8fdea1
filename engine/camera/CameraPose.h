#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine
{
// What a virtual camera hands to the main camera: a world pose and a field of view.
struct CameraPose
{
    Vector3 position;
    Quaternion rotation;
    // Vertical, degrees.
    float fieldOfView = 60.0f;

    // Position and field of view linearly, rotation along the shorter arc; t is clamped to [0, 1].
    static CameraPose Lerp(const CameraPose& from, const CameraPose& to, float t);
};
} // namespace Engine
