#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace Engine
{
// Inside a routine: `co_await WaitForTween{handle};` goes on once the tween has completed or was
// killed (or at once when it already has, or the handle is stale). The check runs with the
// routines, so a tween that ends in a frame's tween update is seen in the next frame.
struct WaitForTween
{
    TweenHandle tween;

    bool await_ready() const noexcept { return !tween.IsActive(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept
    {
        h.promise().wait = Routine::WaitKind::Until;
        // A handle is 12 bytes: std::function keeps the lambda without allocating.
        h.promise().condition = [handle = tween] { return !handle.IsActive(); };
    }
    void await_resume() const noexcept {}
};
} // namespace Engine
