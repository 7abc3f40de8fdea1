#pragma once

#include <cstdint>

namespace Engine
{
// The kinds of value a store keeps.
enum class StoreValueType : std::uint8_t
{
    Int,
    Bool,
    Float
};
} // namespace Engine
