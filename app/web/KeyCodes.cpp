/*
 * Translates browser key codes into engine keys. Regular families such as letters, digits and
 * function keys are computed from a prefix and an offset; the rest are looked up in a table by
 * their full name.
 */
#include "app/web/KeyCodes.h"

#include <array>
#include <utility>

namespace Kestrune::App
{
namespace
{
// Relies on the engine's keys of one series having consecutive values in the same order.
Engine::Key Offset(Engine::Key first, int by)
{
    return static_cast<Engine::Key>(static_cast<int>(first) + by);
}

// A prefix followed by one character from `from` to `to`, or by the numbers `from` to `to`.
bool TrySeries(std::string_view code, std::string_view prefix, int from, int to, Engine::Key first,
               bool numbers, Engine::Key& out)
{
    // The code must be longer than the prefix, so rest is never empty when front() is read below.
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = code.substr(prefix.size());
    int value = 0;
    if (numbers)
    {
        // At most two digits and no leading zero: "F12" gives 12 and so F1 plus 11, while "F01"
        // and "F123" are refused.
        if (rest.size() > 2 || rest.front() == '0') return false;
        for (char c : rest)
        {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
    }
    else
    {
        if (rest.size() != 1) return false;
        value = rest.front();
    }
    if (value < from || value > to) return false;
    out = Offset(first, value - from);
    return true;
}
} // namespace

bool TryMapBrowserKey(std::string_view code, Engine::Key& out)
{
    using Engine::Key;
    if (TrySeries(code, "Key", 'A', 'Z', Key::A, false, out)) return true;
    if (TrySeries(code, "Digit", '0', '9', Key::Digit0, false, out)) return true;
    // The keypad's digits share the top row's keys. "NumpadEnter" fails here because more than one
    // character follows the prefix, and is found in the table.
    if (TrySeries(code, "Numpad", '0', '9', Key::Digit0, false, out)) return true;
    if (TrySeries(code, "F", 1, 12, Key::F1, true, out)) return true;
    static constexpr std::array<std::pair<std::string_view, Key>, 17> named{{
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
    }};
    for (const auto& [name, key] : named)
        if (code == name)
        {
            out = key;
            return true;
        }
    return false;
}
} // namespace Kestrune::App
