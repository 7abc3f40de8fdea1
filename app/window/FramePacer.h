#pragma once

#include <cstdint>

namespace Kestrune::App
{
// Paces a real-time loop at a target frame rate on a tick counter (SDL's performance counter in the
// window; any counter in a test). Frames keep to a fixed schedule, so a frame that starts a little
// late is followed by a shorter wait; a frame more than a whole period late restarts the schedule
// instead of rushing to catch up.
class FramePacer
{
public:
    // `ticksPerSecond` must be positive.
    explicit FramePacer(std::uint64_t ticksPerSecond);

    // A frame starts at tick `now`, aiming at `framesPerSecond` (<= 0: as fast as possible). Returns
    // the real seconds since the previous frame started (0 for the first), capped at the frame
    // clock's longest frame.
    float BeginFrame(std::uint64_t now, int framesPerSecond);
    // Ticks still to wait at `now` before the next frame is due (0 when it is due already).
    std::uint64_t TicksUntilNextFrame(std::uint64_t now) const;
    // Seconds from the start of the current frame to `now` (0 before the first frame).
    double SecondsSinceFrameStart(std::uint64_t now) const;
    std::uint64_t TicksPerSecond() const { return _ticksPerSecond; }

private:
    std::uint64_t _ticksPerSecond;
    std::uint64_t _frameStart = 0;
    std::uint64_t _nextFrame = 0;
    bool _started = false;
    bool _paced = false; // the previous frame had a target rate, so _nextFrame is on a schedule
};
} // namespace Kestrune::App
