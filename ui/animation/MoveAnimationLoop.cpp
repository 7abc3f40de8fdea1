/*
 * Adds a sine offset to a position, once a frame. OnEnable must have stored the base before
 * OnFrame uses it, and both go through ScreenPosition, so base and result are in the same units.
 */
#include "ui/animation/MoveAnimationLoop.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "ui/animation/ScreenPosition.h"

#include <cmath>

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<MoveAnimationLoop>("MoveAnimationLoop")
                              .Field("magnitudeX", &MoveAnimationLoop::magnitudeX)
                              .Field("magnitudeY", &MoveAnimationLoop::magnitudeY)
                              .Field("magnitudeZ", &MoveAnimationLoop::magnitudeZ)
                              .Field("speed", &MoveAnimationLoop::speed)
                              .Field("resetOnEnable", &MoveAnimationLoop::resetOnEnable);
} // namespace

void MoveAnimationLoop::OnEnable()
{
    _startPos = ScreenPosition::Get(Owner());
    if (resetOnEnable) _timer = 0.0f;
}

void MoveAnimationLoop::OnFrame()
{
    _timer += Engine::Clock().DeltaTime();
    const float s = std::sin(_timer * speed);
    // Counts from the stored base, not the current position, so offsets don't pile up: with
    // magnitudeX 4 and s 0.5, x is base + 2.
    ScreenPosition::Set(Owner(), _startPos + Engine::Vector3{magnitudeX * s, magnitudeY * s, magnitudeZ * s});
}
} // namespace Loomwork::Modules::AnimationSystem
