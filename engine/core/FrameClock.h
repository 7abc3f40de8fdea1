#pragma once

#include <cstdint>

namespace Engine
{
// Frame timing. A frame advances by an unscaled step (1/60 s by default headless); the scaled
// delta is that times the time scale. Physics runs in fixed steps taken from an accumulator of
// scaled time, so time scale 0 runs no physics step.
class FrameClock
{
public:
    // Seconds of scaled time since the previous frame.
    float DeltaTime() const { return _deltaTime; }
    // Seconds of real (unscaled) time since the previous frame.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Scaled seconds since the run started.
    double Time() const { return _time; }
    // Unscaled seconds since the run started.
    double UnscaledTime() const { return _unscaledTime; }
    std::uint64_t FrameCount() const { return _frameCount; }

    // Seconds of one physics step (0.02 by default); values <= 0 are refused with a warning.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    // 0 freezes scaled time, 1 is normal speed; negative values are refused with a warning.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    // Frames per second the real-time loop aims at; <= 0 means as fast as possible.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // Upper bound on the scaled delta of one frame, so a stall does not fire hundreds of physics steps.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    // Starts a frame that lasts `unscaledSeconds` of real time.
    void BeginFrame(float unscaledSeconds);
    // How many fixed steps are due this frame (drains the accumulator).
    int TakeFixedSteps();

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    std::uint64_t _frameCount = 0;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    int _targetFrameRate = -1;
    double _fixedAccumulator = 0.0;
};
} // namespace Engine
