#pragma once

#include "engine/core/Event.h"
#include "engine/input/Finger.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{
class Input;
class Runtime;

// Finger-down, finger-up, tap and swipe events built from Input's applied events. Time is the frame
// clock's unscaled time, so a test decides every duration.
// A release raises OnFingerUp, then at most one of OnTap and OnSwipe:
// - tap: held at most tapMaxSeconds and never farther than tapMaxPixels (exclusive) from its start;
// - swipe: released more than swipeMinPixels (exclusive) from its start, however long it was held;
// - anything in between (a long press, or a release 10 to 50 pixels away) is only a finger-up.
// A cancelled finger raises only OnFingerUp. A down and an up within one frame are a tap of age 0.
// As a runtime service (Runtime::Service<Gestures>()) it updates in a BeginFrame hook after Input.
class Gestures
{
public:
    // A free-standing recogniser (tests): call Update yourself after Input::BeginFrame.
    Gestures();
    // The runtime's service: updates from the runtime's Input (made first) in a BeginFrame hook.
    explicit Gestures(Runtime& runtime);
    ~Gestures();
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    // Longest hold that still counts as a tap, unscaled seconds.
    float tapMaxSeconds = 0.25f;
    // A tap never moved this far from its start, pixels.
    float tapMaxPixels = 10.0f;
    // A swipe ends farther than this from its start, pixels.
    float swipeMinPixels = 50.0f;

    // The finger is a copy made for the dispatch; do not keep a pointer to it.
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerUp;
    Event<const Finger&> OnTap;
    Event<const Finger&> OnSwipe;

    // Reads this frame's applied events of `input` and raises the gesture events in their order.
    // `now` is the frame's unscaled time in seconds.
    void Update(const Input& input, double now);

    // Fingers down now, in the order they went down.
    std::span<const Finger> Fingers() const { return _fingers; }
    bool TryGetFinger(int id, Finger& out) const;

private:
    Finger* Find(int id);
    void Down(int id, Vector2 screen, double now);
    void Move(int id, Vector2 screen);
    void Up(int id, Vector2 screen, bool canceled, double now);

    std::vector<Finger> _fingers;
    Runtime* _runtime = nullptr;
    Input* _input = nullptr;
    std::uint64_t _hook = 0;
};
} // namespace Engine
