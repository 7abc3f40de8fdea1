#pragma once

#include "engine/math/Color.h"

#include <array>

namespace Engine
{
// The colours of the current colour palette by slot, as materials with a palette slot read them; a
// per-runtime service (Runtime::Service<PaletteColors>()). Whoever owns the palettes fills the slots
// when the palette changes; an unset slot leaves a material its own colour.
class PaletteColors
{
public:
    static constexpr int SlotCount = 8;

    // Ignored (false) for a slot outside 0 to SlotCount - 1.
    bool Set(int slot, const Color& color);
    void Clear(int slot);
    // False when the slot is unset or out of range.
    bool TryGet(int slot, Color& out) const;

private:
    std::array<Color, SlotCount> _colors{};
    std::array<bool, SlotCount> _set{};
};
} // namespace Engine
