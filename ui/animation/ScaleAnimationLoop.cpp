/*
 * Swings a local scale around the one stored at creation. OnCreate takes the base, OnEnable may
 * restart the wave, and OnFrame advances the timer on the chosen clock and writes base plus
 * offset.
 */
#include "ui/animation/ScaleAnimationLoop.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<ScaleAnimationLoop>("ScaleAnimationLoop")
                              .Field("magnitudeX", &ScaleAnimationLoop::magnitudeX)
                              .Field("magnitudeY", &ScaleAnimationLoop::magnitudeY)
                              .Field("magnitudeZ", &ScaleAnimationLoop::magnitudeZ)
                              .Field("speed", &ScaleAnimationLoop::speed)
                              .Field("resetOnEnable", &ScaleAnimationLoop::resetOnEnable)
                              .Field("timeIndependent", &ScaleAnimationLoop::timeIndependent);
} // namespace

void ScaleAnimationLoop::OnCreate()
{
    _startScale = GetTransform().LocalScale();
}

void ScaleAnimationLoop::OnEnable()
{
    if (resetOnEnable) _timer = 0.0f;
}

void ScaleAnimationLoop::OnFrame()
{
    const Engine::FrameClock& clock = Engine::Clock();
    // The clock is chosen anew each frame, so timeIndependent can change while the loop runs; the
    // timer carries on without a jump.
    _timer += timeIndependent ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    const float s = std::sin(_timer * speed);
    // The offset is added, not multiplied: with base 1, magnitudeX 0.2 and s -1, x becomes 0.8.
    GetTransform().SetLocalScale(_startScale +
                                 Engine::Vector3{magnitudeX * s, magnitudeY * s, magnitudeZ * s});
}
} // namespace Loomwork::Modules::AnimationSystem
