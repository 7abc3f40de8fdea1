/*
 * Translates SDL key codes into engine keys. Codes in a contiguous run are shifted by their
 * distance from the run's first key, and the rest go through a switch.
 */
#include "app/window/SdlKeys.h"

namespace Kestrune::App
{
namespace
{
// Relies on the engine's enumerators having consecutive values from `first` on; a key inserted
// inside a run would shift the results after it.
Engine::Key Offset(Engine::Key first, int by)
{
    return static_cast<Engine::Key>(static_cast<int>(first) + by);
}
} // namespace

bool TryMapSdlKey(SDL_Keycode code, Engine::Key& out)
{
    using Engine::Key;
    // Letters, digits and function keys are contiguous runs in both enumerations.
    if (code >= SDLK_a && code <= SDLK_z)
    {
        // SDLK_c is 2 past SDLK_a, so it becomes the key two after Key::A.
        out = Offset(Key::A, code - SDLK_a);
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9)
    {
        out = Offset(Key::Digit0, code - SDLK_0);
        return true;
    }
    // SDL numbers keypad 1 to 9 first and 0 after them, so keypad 0 lies outside this run and has
    // its own case below. Subtracting SDLK_KP_1 pairs with Digit1 as the base.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    {
        out = Offset(Key::Digit1, code - SDLK_KP_1);
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12)
    {
        out = Offset(Key::F1, code - SDLK_F1);
        return true;
    }
    Key key = Key::None;
    switch (code)
    {
    case SDLK_KP_0:
        key = Key::Digit0;
        break;
    case SDLK_SPACE:
        key = Key::Space;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Return;
        break;
    case SDLK_ESCAPE:
        key = Key::Escape;
        break;
    case SDLK_TAB:
        key = Key::Tab;
        break;
    case SDLK_BACKSPACE:
        key = Key::Backspace;
        break;
    case SDLK_DELETE:
        key = Key::Delete;
        break;
    case SDLK_LSHIFT:
        key = Key::LeftShift;
        break;
    case SDLK_RSHIFT:
        key = Key::RightShift;
        break;
    case SDLK_LCTRL:
        key = Key::LeftControl;
        break;
    case SDLK_RCTRL:
        key = Key::RightControl;
        break;
    case SDLK_LALT:
        key = Key::LeftAlt;
        break;
    case SDLK_RALT:
        key = Key::RightAlt;
        break;
    case SDLK_UP:
        key = Key::UpArrow;
        break;
    case SDLK_DOWN:
        key = Key::DownArrow;
        break;
    case SDLK_LEFT:
        key = Key::LeftArrow;
        break;
    case SDLK_RIGHT:
        key = Key::RightArrow;
        break;
    default:
        return false;
    }
    out = key;
    return true;
}
} // namespace Kestrune::App
