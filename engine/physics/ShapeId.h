#pragma once

#include <cstdint>

namespace Engine
{
// Names a shape of a CollisionWorld: the world that handed it out (its owner tag, never 0 for a real id),
// slot index plus one (0 is null) and the slot's generation, so an id of a removed shape is refused even
// after its slot is reused, and an id of one world is refused by every other.
struct ShapeId
{
    std::uint32_t index1 = 0;
    std::uint32_t generation = 0;
    std::uint32_t owner = 0;

    constexpr bool IsNull() const { return index1 == 0; }
    constexpr bool operator==(const ShapeId&) const = default;
    constexpr bool operator<(const ShapeId& o) const
    {
        if (index1 != o.index1) return index1 < o.index1;
        return generation != o.generation ? generation < o.generation : owner < o.owner;
    }
};
} // namespace Engine
