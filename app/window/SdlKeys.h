#pragma once

#include "engine/input/Key.h"

#include <SDL_keycode.h>

namespace Kestrune::App
{
// The engine key of an SDL key code: letters, digits (top row and keypad), arrows, Space, Return (and
// keypad Enter), Escape, Tab, Backspace, Delete, Shift, Control, Alt, F1 to F12. Other codes leave
// `out` untouched and return false.
bool TryMapSdlKey(SDL_Keycode code, Engine::Key& out);
} // namespace Kestrune::App
