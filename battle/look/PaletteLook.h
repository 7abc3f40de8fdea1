#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Loomwork::Modules::ColorSystem
{
class ColorPalette;
}

namespace Kestrune::World
{
// Hands the current colour palette to the mesh materials that name a palette slot, so the battle's
// place takes the palette's colours (and the next palette's after a win): the background colour, the
// player colour, and two softer mixes of them for the ground and the scenery. Without a colour
// service the slots stay unset and every material keeps its own colour.
class PaletteLook : public Engine::Component
{
public:
    // Slots filled (PaletteColors); -1 leaves one out.
    int backgroundSlot = 0;
    int playerSlot = 1;
    int groundSlot = 2;
    int accentSlot = 3;
    // The ground is the background mixed this far (0 to 1) towards groundColor; the accent is the
    // player colour mixed towards accentColor.
    Engine::Color groundColor{0.72f, 0.86f, 0.62f, 1.0f};
    float groundMix = 0.75f;
    Engine::Color accentColor = Engine::Color::White();
    float accentMix = 0.35f;

    // Fills the slots from `palette`.
    void Apply(const Loomwork::Modules::ColorSystem::ColorPalette& palette) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _subscription = 0;
};
} // namespace Kestrune::World
