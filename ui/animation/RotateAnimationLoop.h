#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

namespace Loomwork::Modules::AnimationSystem
{
// Swings the object's world rotation back and forth along a sine wave, every frame, on scaled time:
// rotation = base x Euler(magnitude x sin(timer x speed)) degrees (z, then x, then y), multiplied on
// the right. The base is the world rotation at creation, kept for the component's life.
class RotateAnimationLoop : public Engine::Component
{
public:
    // Swing on each axis, degrees; meant for -90 to 90 (not clamped).
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    // Angular speed of the sine, radians per second.
    float speed = 5.0f;
    // Restart the wave at every enable.
    bool resetOnEnable = true;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Quaternion _startRot;
    // Seconds the wave has run.
    float _timer = 0.0f;
};
} // namespace Loomwork::Modules::AnimationSystem
