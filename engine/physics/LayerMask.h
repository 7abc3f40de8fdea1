#pragma once

#include <cstdint>

namespace Engine
{
// A set of layers: bit n stands for layer n (0 to 31). A signed 32-bit integer, so that editor files
// store masks as plain integers; the mask with every layer is -1.
using LayerMask = std::int32_t;

// Every layer.
inline constexpr LayerMask AllLayers = -1;

// The mask holding only `layer`; 0 for a layer outside 0 to 31.
constexpr LayerMask MaskOfLayer(int layer)
{
    return layer >= 0 && layer < 32 ? static_cast<LayerMask>(std::uint32_t{1u} << layer) : LayerMask{0};
}
} // namespace Engine
