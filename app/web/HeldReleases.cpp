/*
 * Passes key and finger events to the Input, holding back a release whose press no frame has seen
 * yet. Each press is marked unseen; a release that finds the mark is stored, and FrameStepped
 * clears the marks and sends what was stored.
 */
#include "app/web/HeldReleases.h"

#include "engine/input/Input.h"

namespace Kestrune::App
{
namespace
{
std::size_t Index(Engine::Key key)
{
    return static_cast<std::size_t>(key);
}
} // namespace

void HeldReleases::KeyDown(Engine::Key key, Engine::Input& input)
{
    if (Index(key) >= Engine::KeyCount) return;
    // A new press of a key whose release is held: that release goes first.
    if (_heldUps.test(Index(key)))
    {
        // Two quick taps within one frame thus reach the Input as down, up, down, with the second
        // up held in turn.
        input.PushKeyUp(key);
        _heldUps.reset(Index(key));
    }
    input.PushKeyDown(key);
    _unseenDowns.set(Index(key));
}

void HeldReleases::KeyUp(Engine::Key key, Engine::Input& input)
{
    if (Index(key) >= Engine::KeyCount) return;
    if (_unseenDowns.test(Index(key)))
        _heldUps.set(Index(key));
    else
        input.PushKeyUp(key);
}

void HeldReleases::FingerDown(Engine::Vector2 at, Engine::Input& input)
{
    if (_fingerUpHeld)
    {
        input.PushPointerUp(_fingerUpAt);
        _fingerUpHeld = false;
    }
    input.PushPointerMove(at);
    input.PushPointerDown(at);
    _fingerUnseen = true;
}

void HeldReleases::FingerMove(Engine::Vector2 at, Engine::Input& input)
{
    if (!_fingerUpHeld) input.PushPointerMove(at);
}

// Only the position of the lift is kept, so the later release happens there and not where the
// finger went down.
void HeldReleases::FingerUp(Engine::Vector2 at, Engine::Input& input)
{
    if (_fingerUnseen)
    {
        _fingerUpHeld = true;
        _fingerUpAt = at;
        return;
    }
    input.PushPointerUp(at);
}

void HeldReleases::FrameStepped(Engine::Input& input)
{
    _unseenDowns.reset();
    _fingerUnseen = false;
    // Held keys are released in key order, not in the order they were let go.
    for (std::size_t i = 0; i < Engine::KeyCount; ++i)
        if (_heldUps.test(i)) input.PushKeyUp(static_cast<Engine::Key>(i));
    _heldUps.reset();
    if (_fingerUpHeld)
    {
        input.PushPointerUp(_fingerUpAt);
        _fingerUpHeld = false;
    }
}
} // namespace Kestrune::App
