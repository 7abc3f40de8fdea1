#pragma once

#include <cstdint>

namespace Engine
{
// A set of layers: bit n stands for layer n (0 to 31).
using LayerMask = std::uint32_t;

// Every layer.
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

// The mask holding only `layer`; 0 for a layer outside 0 to 31.
constexpr LayerMask MaskOfLayer(int layer)
{
    return layer >= 0 && layer < 32 ? LayerMask{1u} << layer : LayerMask{0u};
}
} // namespace Engine
