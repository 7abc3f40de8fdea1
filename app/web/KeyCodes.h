#pragma once

#include "engine/input/Key.h"

#include <string_view>

namespace Kestrune::App
{
// The engine key of a browser key code (`KeyboardEvent.code`, where the key sits whatever the layout):
// letters ("KeyA"), digits of the top row and the keypad ("Digit1", "Numpad1"), arrows, "Space",
// "Enter" (and "NumpadEnter"), "Escape", "Tab", "Backspace", "Delete", Shift, Control and Alt of
// either side, "F1" to "F12". Other codes leave `out` untouched and return false.
bool TryMapBrowserKey(std::string_view code, Engine::Key& out);
} // namespace Kestrune::App
