/*
 * Checks that applying a colour palette writes the right colour into each numbered slot that
 * materials read. Background and player colours go in directly, while ground and accent are blends
 * of those with the look's own colours. The test calls Apply by hand, since no colour service is
 * there to do it.
 */
#include "battle/look/PaletteLook.h"
#include "engine/render/mesh/PaletteColors.h"
#include "modules/colors/ColorPalette.h"
#include "tests/battle/BattleFixture.h"

using Kestrune::World::PaletteLook;
using Loomwork::Modules::ColorSystem::ColorPalette;

namespace
{
using PaletteLookTest = BattleTesting::BattleTest;

// An unset slot comes back as -1, which no real colour channel holds, so it cannot be mistaken for
// black.
Engine::Color Slot(const Engine::PaletteColors& colors, int slot)
{
    Engine::Color c{-1, -1, -1, -1};
    colors.TryGet(slot, c);
    return c;
}
} // namespace

TEST_F(PaletteLookTest, APaletteFillsTheSlotsItsMaterialsName)
{
    PaletteLook* look = nullptr;
    Make("Place", [&](Engine::SceneObject& o) { look = &o.AddComponent<PaletteLook>(); });
    auto& colors = runtime.Service<Engine::PaletteColors>();
    EXPECT_EQ(Slot(colors, look->groundSlot).r, -1) << "no colour service: the materials keep their colours";

    ColorPalette palette;
    palette.backgroundColor = {0.2f, 0.4f, 0.6f, 0.5f};
    palette.playerColor = {1.0f, 0.0f, 0.0f, 1.0f};
    look->groundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    look->groundMix = 0.5f;
    look->accentColor = {0.0f, 0.0f, 1.0f, 1.0f};
    look->accentMix = 0.25f;
    look->Apply(palette);
    // Ground is the background mixed half way with white: 0.2 becomes 0.6. Accent is the player's
    // red moved a quarter towards blue: 0.75, 0, 0.25.
    const struct
    {
        int slot;
        Engine::Color expected;
    } cases[] = {
        {look->backgroundSlot, {0.2f, 0.4f, 0.6f, 1.0f}},
        {look->playerSlot, {1.0f, 0.0f, 0.0f, 1.0f}},
        {look->groundSlot, {0.6f, 0.7f, 0.8f, 1.0f}},
        {look->accentSlot, {0.75f, 0.0f, 0.25f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        const Engine::Color got = Slot(colors, c.slot);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_EQ(got.a, 1.0f) << "opaque whatever the palette's alpha";
    }

    // A slot of -1 is left alone.
    colors.Clear(look->groundSlot);
    look->groundSlot = -1;
    look->Apply(palette);
    EXPECT_EQ(Slot(colors, 2).r, -1);
}
