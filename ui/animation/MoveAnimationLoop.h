#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Loomwork::Modules::AnimationSystem
{
// Swings the object's position back and forth along a sine wave, every frame, on scaled time (it
// stops while the game is paused): position = base + magnitude x sin(timer x speed). The base is the
// position at every enable. An interface element swings its drawn position, in screen pixels.
class MoveAnimationLoop : public Engine::Component
{
public:
    // Swing on each axis, world units (pixels for an interface element).
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    // Angular speed of the sine, radians per second.
    float speed = 5.0f;
    // Restart the wave at every enable.
    bool resetOnEnable = true;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Vector3 _startPos;
    // Seconds the wave has run.
    float _timer = 0.0f;
};
} // namespace Loomwork::Modules::AnimationSystem
