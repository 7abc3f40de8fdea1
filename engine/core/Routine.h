#pragma once

#include "engine/core/Compat.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine
{
// A timed routine: a C++20 coroutine that a component starts with StartRoutine. Inside it:
//   co_await WaitSeconds{0.5f};          // scaled seconds
//   co_await WaitUnscaledSeconds{0.5f};  // real seconds, runs while the time scale is 0
//   co_await NextFrame{};
//   co_await WaitUntil{[this] { return _ready; }};
// Routine functions should be member functions or free functions taking their inputs by value:
// a lambda's captures die with the lambda, before the routine ends.
// Routines are resumed once per frame after the components' per-frame calls.
class Routine
{
public:
    enum class WaitKind
    {
        None,
        Frame,
        ScaledSeconds,
        UnscaledSeconds,
        Until
    };

    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        float remaining = 0.0f;
        std::function<bool()> condition;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    // Runs the routine up to its next wait (or its end). Returns false once it has finished.
    bool Resume();
    promise_type& Promise() { return _handle.promise(); }

private:
    std::coroutine_handle<promise_type> _handle;
};

struct WaitSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept
    {
        h.promise().wait = Routine::WaitKind::ScaledSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitUnscaledSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept
    {
        h.promise().wait = Routine::WaitKind::UnscaledSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept
    {
        h.promise().wait = Routine::WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; checked once per frame, first in the frame after the wait starts.
// The tween library offers an awaitable for "until this tween completes" built on this.
struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept
    {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine; stale handles are ignored by StopRoutine.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t _id = 0;
};
} // namespace Engine
