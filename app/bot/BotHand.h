#pragma once

#include "engine/math/Vector2.h"

namespace Engine
{
class Input;
}

namespace Kestrune::App
{
// The bot's one finger on the screen: it pushes pointer events (finger 0) into Engine::Input, which
// applies them at the start of the next frame. A tap or a flick plays out over the next frames by
// Step; presses, moves and lifts are also offered one by one for gestures the owner steers.
class BotHand
{
public:
    // Frames longer than this (unscaled seconds) get taps on the board that go down and up within the
    // frame (QuickTap), so a coarse frame rate does not halve the tapping pace.
    static constexpr float LongFrameSeconds = 1.0f / 30.0f + 1e-4f;
    // Frames a flick takes from the press to the lift.
    static constexpr int FlickFrames = 4;
    // Pixels up the screen of the flick that leaves the overhead view.
    static constexpr float FlickPixels = 300.0f;

    // The finger is on the screen.
    bool IsDown() const { return _down; }
    // A tap or a flick is under way (Step finishes it).
    bool IsBusy() const { return _gesture != Gesture::None; }
    // Where the finger is (or was last), screen pixels.
    Engine::Vector2 Position() const { return _position; }

    // Puts the finger down at `at` this frame; it is lifted on the next Step.
    void Tap(Engine::Input& input, Engine::Vector2 at);
    // Puts the finger down at `at` and lifts it again within this frame (a tap of age 0).
    void QuickTap(Engine::Input& input, Engine::Vector2 at);
    // Puts the finger down at `from`; the next Steps slide it by `delta` pixels and lift it.
    void Flick(Engine::Input& input, Engine::Vector2 from, Engine::Vector2 delta);
    // Flicks up the screen from below its middle, where the overhead view shows only the lanes: the
    // gesture that switches that view off.
    void FlickUp(Engine::Input& input);
    // Advances a tap or a flick by one frame. True when it has just ended (the finger is up).
    bool Step(Engine::Input& input);

    // Puts the finger down at `at` (nothing when it is already down).
    void Press(Engine::Input& input, Engine::Vector2 at);
    // Slides the finger to `at` (nothing when it is up or already there).
    void MoveTo(Engine::Input& input, Engine::Vector2 at);
    // Lifts the finger where it is and forgets any tap or flick under way (nothing when it is up).
    void Lift(Engine::Input& input);

private:
    enum class Gesture
    {
        None,
        Tap,
        Flick
    };

    Gesture _gesture = Gesture::None;
    bool _down = false;
    Engine::Vector2 _position;
    Engine::Vector2 _from;
    Engine::Vector2 _delta;
    int _frame = 0;
};
} // namespace Kestrune::App
