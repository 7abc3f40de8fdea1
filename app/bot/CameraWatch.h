#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kestrune::App
{
// Whether the main camera stood still since the last look: the overhead view blends in and out, and a
// bot touches nothing while the picture moves.
class CameraWatch
{
public:
    // A camera that moved less than this since the last look (world units, quaternion components) is still.
    static constexpr float StillTolerance = 1e-4f;

    // Looks at the main camera once a frame; false without a camera and at the first look.
    bool IsStill();

private:
    bool _hasPose = false;
    Engine::Vector3 _position;
    Engine::Quaternion _rotation;
};
} // namespace Kestrune::App
