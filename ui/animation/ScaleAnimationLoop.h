#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Loomwork::Modules::AnimationSystem
{
// Swings the object's local scale back and forth along a sine wave, every frame: scale = base +
// magnitude x sin(timer x speed), on scaled time, or on real time with timeIndependent (it then goes
// on while the game is paused). The base is the local scale at creation, kept for the component's life.
class ScaleAnimationLoop : public Engine::Component
{
public:
    // Swing on each axis; meant for 0 to 1.5 (not clamped).
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    // Angular speed of the sine, radians per second.
    float speed = 5.0f;
    // Restart the wave at every enable.
    bool resetOnEnable = true;
    // Run on real (unscaled) time.
    bool timeIndependent = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Vector3 _startScale;
    // Seconds the wave has run.
    float _timer = 0.0f;
};
} // namespace Loomwork::Modules::AnimationSystem
