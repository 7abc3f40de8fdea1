/*
 * Turns tick readings into frame times and a due tick for the next frame. BeginFrame records the
 * real start and the schedule, which the two const queries only read. It must therefore run once
 * at the start of each frame.
 */
#include "app/window/FramePacer.h"

#include "engine/core/FrameClock.h"

#include <algorithm>

namespace Kestrune::App
{
FramePacer::FramePacer(std::uint64_t ticksPerSecond)
    : _ticksPerSecond(std::max<std::uint64_t>(ticksPerSecond, 1))
{
}

float FramePacer::BeginFrame(std::uint64_t now, int framesPerSecond)
{
    double seconds = 0.0;
    if (_started && now > _frameStart)
        seconds = static_cast<double>(now - _frameStart) / static_cast<double>(_ticksPerSecond);
    // Whole ticks: 1000 per second at 60 frames gives 16. A frame due at 100 that starts at 103
    // leaves the next one due at 116.
    const std::uint64_t period =
        framesPerSecond > 0 ? _ticksPerSecond / static_cast<std::uint64_t>(framesPerSecond) : 0;
    // On schedule, the next frame is one period after this frame's due time, not after its real start.
    if (!_paced || now > _nextFrame + period) _nextFrame = now;
    _nextFrame += period;
    _paced = period > 0;
    _frameStart = now;
    _started = true;
    return static_cast<float>(std::min(seconds, static_cast<double>(Engine::FrameClock::MaximumDeltaTime)));
}

std::uint64_t FramePacer::TicksUntilNextFrame(std::uint64_t now) const
{
    return _started && _nextFrame > now ? _nextFrame - now : 0;
}

double FramePacer::SecondsSinceFrameStart(std::uint64_t now) const
{
    if (!_started || now <= _frameStart) return 0.0;
    return static_cast<double>(now - _frameStart) / static_cast<double>(_ticksPerSecond);
}
} // namespace Kestrune::App
