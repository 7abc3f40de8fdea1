/*
 * Keeps a colour and a set flag for each slot, and checks the range before every array access.
 * Clear drops just the flag, and TryGet leaves its output untouched when it returns false.
 */
#include "engine/render/mesh/PaletteColors.h"

namespace Engine
{
bool PaletteColors::Set(int slot, const Color& color)
{
    if (slot < 0 || slot >= SlotCount) return false;
    _colors[static_cast<std::size_t>(slot)] = color;
    _set[static_cast<std::size_t>(slot)] = true;
    return true;
}

void PaletteColors::Clear(int slot)
{
    if (slot >= 0 && slot < SlotCount) _set[static_cast<std::size_t>(slot)] = false;
}

bool PaletteColors::TryGet(int slot, Color& out) const
{
    if (slot < 0 || slot >= SlotCount || !_set[static_cast<std::size_t>(slot)]) return false;
    out = _colors[static_cast<std::size_t>(slot)];
    return true;
}
} // namespace Engine
