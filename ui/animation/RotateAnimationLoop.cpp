/*
 * Swings a rotation around the one stored at creation. OnCreate takes the base once, OnEnable may
 * restart the wave, and OnFrame advances the timer and writes base times offset.
 */
#include "ui/animation/RotateAnimationLoop.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<RotateAnimationLoop>("RotateAnimationLoop")
                              .Field("magnitudeX", &RotateAnimationLoop::magnitudeX)
                              .Field("magnitudeY", &RotateAnimationLoop::magnitudeY)
                              .Field("magnitudeZ", &RotateAnimationLoop::magnitudeZ)
                              .Field("speed", &RotateAnimationLoop::speed)
                              .Field("resetOnEnable", &RotateAnimationLoop::resetOnEnable);
} // namespace

void RotateAnimationLoop::OnCreate()
{
    _startRot = GetTransform().Rotation();
}

void RotateAnimationLoop::OnEnable()
{
    // Without the reset the timer keeps its value, and the wave goes on from where it was
    // disabled.
    if (resetOnEnable) _timer = 0.0f;
}

void RotateAnimationLoop::OnFrame()
{
    _timer += Engine::Clock().DeltaTime();
    const float s = std::sin(_timer * speed);
    // Built from the base each frame, so turns don't add up: with magnitudeZ 30 and s 0.5, the
    // offset is 15 degrees about z.
    GetTransform().SetRotation(_startRot *
                               Engine::Quaternion::Euler(magnitudeX * s, magnitudeY * s, magnitudeZ * s));
}
} // namespace Loomwork::Modules::AnimationSystem
