#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace Loomwork::Modules::Shared
{
// Hash for the modules' dictionaries keyed by std::string, so that look-ups by std::string_view
// (with std::equal_to<>) find entries without building a string.
struct StringKeyHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
} // namespace Loomwork::Modules::Shared
