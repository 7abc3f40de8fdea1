/*
 * Turns taps, flicks and steered moves into pointer events for one finger. Press, MoveTo and Lift
 * track whether and where the finger is down; Tap and Flick press at once and leave the rest to
 * Step, called once a frame.
 */
#include "app/bot/BotHand.h"

#include "engine/input/Input.h"

namespace Kestrune::App
{
void BotHand::Tap(Engine::Input& input, Engine::Vector2 at)
{
    Press(input, at);
    _gesture = Gesture::Tap;
}

void BotHand::QuickTap(Engine::Input& input, Engine::Vector2 at)
{
    Press(input, at);
    Lift(input);
}

void BotHand::Flick(Engine::Input& input, Engine::Vector2 from, Engine::Vector2 delta)
{
    Press(input, from);
    _gesture = Gesture::Flick;
    _from = from;
    _delta = delta;
    _frame = 0;
}

void BotHand::FlickUp(Engine::Input& input)
{
    const Engine::Vector2 screen = input.ScreenSize();
    // On a 1000 by 2000 screen this slides from (500,840) to (500,1140).
    Flick(input, {screen.x * 0.5f, screen.y * 0.42f}, {0.0f, FlickPixels});
}

bool BotHand::Step(Engine::Input& input)
{
    switch (_gesture)
    {
    case Gesture::None:
        return false;
    case Gesture::Tap:
        Lift(input);
        return true;
    case Gesture::Flick:
        // With four frames the finger moves to a quarter, half and three quarters of the way, then
        // the fourth Step reaches the end and lifts.
        if (++_frame < FlickFrames)
        {
            MoveTo(input, _from + _delta * (static_cast<float>(_frame) / static_cast<float>(FlickFrames)));
            return false;
        }
        MoveTo(input, _from + _delta);
        Lift(input);
        return true;
    }
    return false;
}

void BotHand::Press(Engine::Input& input, Engine::Vector2 at)
{
    if (_down) return;
    // The pointer moves there first, so a hover follows the finger as it would on a device.
    input.PushPointerMove(at);
    input.PushPointerDown(at);
    _down = true;
    _position = at;
}

void BotHand::MoveTo(Engine::Input& input, Engine::Vector2 at)
{
    if (!_down || at == _position) return;
    input.PushPointerMove(at);
    _position = at;
}

void BotHand::Lift(Engine::Input& input)
{
    // Cleared before the early return, so a pending gesture is dropped even when the finger is
    // already up.
    _gesture = Gesture::None;
    if (!_down) return;
    input.PushPointerUp(_position);
    _down = false;
}
} // namespace Kestrune::App
