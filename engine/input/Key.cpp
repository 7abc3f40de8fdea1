#include "engine/input/Key.h"

#include <array>

namespace Engine
{
namespace
{
// Indexed by the enum value; the order must follow the enum.
// clang-format off
constexpr std::array<std::string_view, KeyCount> Names = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(Names.back() == "F12", "one name per key, in enum order");

constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
} // namespace

std::string_view KeyName(Key key)
{
    const auto index = static_cast<std::size_t>(key);
    return index < KeyCount ? Names[index] : Names[0];
}

bool TryParseKey(std::string_view name, Key& out)
{
    for (std::size_t i = 1; i < KeyCount; ++i)
    {
        if (EqualsIgnoringCase(name, Names[i]))
        {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}
} // namespace Engine
