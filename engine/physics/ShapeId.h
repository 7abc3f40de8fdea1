#pragma once

#include <cstdint>

namespace Engine
{
// Names a shape of a CollisionWorld: slot index plus one (0 is null) and the slot's generation, so an
// id of a removed shape is refused even after its slot is reused.
struct ShapeId
{
    std::uint32_t index1 = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return index1 == 0; }
    constexpr bool operator==(const ShapeId&) const = default;
    constexpr bool operator<(const ShapeId& o) const
    {
        return index1 != o.index1 ? index1 < o.index1 : generation < o.generation;
    }
};
} // namespace Engine
