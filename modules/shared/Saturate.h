#pragma once

#include <cstdint>
#include <limits>

namespace Loomwork::Modules::Shared
{
// The 32-bit integer nearest to `value`: sums of two ints are made in 64 bits and brought back here,
// so a huge amount saturates instead of overflowing.
constexpr std::int32_t SaturateToInt(std::int64_t value)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : (value > high ? high : value));
}
} // namespace Loomwork::Modules::Shared
