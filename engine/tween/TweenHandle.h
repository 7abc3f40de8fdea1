#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>

namespace Engine
{
class TweenEngine;

// Called once when a tween or sequence completes (not when it is killed). Captures of up to 48
// bytes are kept without allocating.
using TweenCallback = SmallFunction<void()>;

enum class LoopType : std::uint8_t
{
    // Every loop runs from the start value to the end value again.
    Restart,
    // Loops alternate forwards and backwards; an even loop count ends at the start value.
    Yoyo,
};

// Names one tween or sequence of a TweenEngine: the engine, a slot index and the slot's generation.
// A copy is as good as the original. Once the tween has ended its slot is reused by later tweens;
// the handle is then stale and every call on it is ignored (queries answer false), as is every
// call on a default-made handle or one whose engine is gone.
//
// The setters return a copy of the handle so that they chain:
//   Tweens::LocalMoveY(body, -0.5f, 0.1f).SetEase(Ease::OutBack).SetDelay(0.2f);
// Timing (delay, loops) can be changed until the tween's first update and while it is in no
// sequence; From and Relative until it has started.
class TweenHandle
{
public:
    TweenHandle() = default;

    // Running: from its start (delay included) until it completes or is killed.
    bool IsActive() const;
    // Ran to its end (or was killed with complete = true). False while running and after a plain kill.
    bool IsComplete() const;
    // Stops it where it is; with `complete` it first jumps to its end and calls OnComplete. A sequence
    // takes its tweens with it. Killing a tween inside a sequence leaves the sequence's timing as it was.
    void Kill(bool complete = false) const;

    // Replaces the completion callback. Runs inside the tween update.
    TweenHandle OnComplete(TweenCallback callback) const;
    // Seconds to wait before starting (in the tween's own time: scaled or unscaled).
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // Starts from `value` (in the caller's form, for example Euler degrees) and writes it at once,
    // even while the delay runs.
    TweenHandle SetFrom(const TweenValue& value) const;
    // The end value is the start value plus the value given to the tween.
    TweenHandle SetRelative(bool relative = true) const;
    // true: real (unscaled) seconds, so it plays while the time scale is 0; false (the default):
    // scaled seconds. A tween inside a sequence follows the sequence's time instead.
    TweenHandle SetUnscaled(bool unscaled = true) const;
    // Runs `loops` times (-1: forever); not allowed on sequences, nor forever inside one.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // What Kill(target) matches; by default the object or float the tween was started on.
    TweenHandle SetTarget(const void* target) const;

    // Seconds of one run, loops included and the delay not (infinite for endless loops); 0 when stale.
    float Duration() const;

    // Not default-made (says nothing about whether it still runs; see IsActive).
    explicit operator bool() const { return _generation != 0; }
    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenEngine;
    TweenHandle(std::uint32_t engine, std::uint32_t index, std::uint32_t generation)
        : _engine(engine), _index(index), _generation(generation)
    {
    }
    // The engine, or null when it is gone or the handle is default-made.
    TweenEngine* Engine() const;

    std::uint32_t _engine = 0;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};
} // namespace Engine
