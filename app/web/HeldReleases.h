#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <bitset>

namespace Engine
{
class Input;
}

namespace Kestrune::App
{
// Gives every press of a key or of the finger at least one game frame: a release that comes before
// any game frame has seen its press (a quick tap while the page draws a few frames a second) is held
// back until the next frame has stepped, so the game sees the key or finger down for a frame, then up.
// Without it a down and its up in one frame's queue leave nothing held (the debug keys' Shift, a
// hold to drag). Everything else goes to the Input at once, in order.
class HeldReleases
{
public:
    void KeyDown(Engine::Key key, Engine::Input& input);
    void KeyUp(Engine::Key key, Engine::Input& input);
    // Finger 0, in the game's pixels.
    void FingerDown(Engine::Vector2 at, Engine::Input& input);
    // Dropped while the finger's release is held: it has lifted.
    void FingerMove(Engine::Vector2 at, Engine::Input& input);
    void FingerUp(Engine::Vector2 at, Engine::Input& input);
    // Call after each game frame: the presses queued before it have been seen, the held releases go.
    void FrameStepped(Engine::Input& input);

private:
    std::bitset<Engine::KeyCount> _unseenDowns;
    std::bitset<Engine::KeyCount> _heldUps;
    bool _fingerUnseen = false;
    bool _fingerUpHeld = false;
    Engine::Vector2 _fingerUpAt{};
};
} // namespace Kestrune::App
