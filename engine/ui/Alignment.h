#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>

namespace Engine
{
// Where content sits inside a box: text inside a label, children inside a layout group.
enum class Alignment : std::int32_t
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fractions of the free space left of and below the content: (0, 1) is upper left, (0.5, 0.5) the
// centre, (1, 0) lower right. Unknown values count as upper left.
constexpr Vector2 AlignmentFraction(Alignment a)
{
    const auto i = static_cast<std::int32_t>(a);
    if (i < 0 || i > 8) return {0.0f, 1.0f};
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}
} // namespace Engine
