/*
 * Turns each frame's real duration into scaled time and a number of fixed physics steps.
 * BeginFrame feeds the accumulator that TakeFixedSteps then drains, leaving any part of a step for
 * later frames.
 */
#include "engine/core/FrameClock.h"

#include "engine/log/Log.h"

#include <cmath>
#include <string>

namespace Engine
{
void FrameClock::SetFixedDeltaTime(float seconds)
{
    // The negated comparison also catches NaN. A zero step would keep the loop in TakeFixedSteps
    // from ever ending.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
    {
        Log::Warning("Fixed time step must be a positive number of seconds; keeping " +
                     std::to_string(_fixedDeltaTime));
        return;
    }
    _fixedDeltaTime = seconds;
}

void FrameClock::SetTimeScale(float scale)
{
    if (!(scale >= 0.0f) || !std::isfinite(scale))
    {
        Log::Warning("Time scale must be zero or positive; keeping " + std::to_string(_timeScale));
        return;
    }
    _timeScale = scale;
}

void FrameClock::BeginFrame(float unscaledSeconds)
{
    if (!(unscaledSeconds >= 0.0f) || !std::isfinite(unscaledSeconds)) unscaledSeconds = 0.0f;
    _unscaledDeltaTime = unscaledSeconds;
    _deltaTime = std::fmin(unscaledSeconds, MaximumDeltaTime) * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
    ++_frameCount;
}

int FrameClock::TakeFixedSteps()
{
    // A small tolerance keeps 1/60 s frames with a 1/50 s step from drifting by float error.
    const double step = _fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, an accumulated 0.05 gives 2 steps and leaves 0.01.
    while (_fixedAccumulator + 1e-9 >= step)
    {
        _fixedAccumulator -= step;
        ++steps;
    }
    // The tolerance can take a step slightly early, leaving a tiny negative remainder.
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    return steps;
}
} // namespace Engine
