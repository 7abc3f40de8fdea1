#pragma once

#include <cstdint>
#include <string_view>

namespace Engine
{
// A keyboard key, named as the debug keys and the scenario files name it: letters "A" to "Z",
// digits "0" to "9", and "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "LeftShift",
// "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow",
// "LeftArrow", "RightArrow", "F1" to "F12".
// clang-format off
enum class Key : std::uint8_t
{
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

// The key's name ("LeftShift", "7"); "None" for Key::None and for values outside the enum.
std::string_view KeyName(Key key);
// Reads a key name, ignoring letter case ("leftshift" and "s" are accepted). Unknown names
// (and "None") leave `out` untouched and return false.
bool TryParseKey(std::string_view name, Key& out);
} // namespace Engine
