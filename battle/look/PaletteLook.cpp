/*
 * Fills four slots of the engine's PaletteColors service with colours derived from the current
 * palette, once on enable and again whenever the colour manager announces another palette. Both
 * routes end in Apply, which takes two colours as they are, mixes two more from them and stores
 * each by slot number. The subscription id links OnEnable to OnDisable, and zero stands for no
 * subscription.
 */
#include "battle/look/PaletteLook.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/render/mesh/PaletteColors.h"
#include "modules/colors/ColorManager.h"
#include "modules/colors/ColorPalette.h"

namespace Kestrune::World
{
namespace
{
using Loomwork::Modules::ColorSystem::ColorManager;
using Loomwork::Modules::ColorSystem::ColorPalette;

const auto registration = Engine::ComponentType<PaletteLook>("PaletteLook")
                              .Field("backgroundSlot", &PaletteLook::backgroundSlot)
                              .Field("playerSlot", &PaletteLook::playerSlot)
                              .Field("groundSlot", &PaletteLook::groundSlot)
                              .Field("accentSlot", &PaletteLook::accentSlot)
                              .Field("groundColor", &PaletteLook::groundColor)
                              .Field("groundMix", &PaletteLook::groundMix)
                              .Field("accentColor", &PaletteLook::accentColor)
                              .Field("accentMix", &PaletteLook::accentMix);

// Blends each channel linearly, with t held to 0 to 1, so a mix of 1.4 gives exactly b and no
// colour beyond it. Red 0.2 towards 0.72 at 0.75 gives 0.2 + 0.52 x 0.75 = 0.59. The alphas of
// both inputs are ignored.
Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t)
{
    const float k = Engine::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
}

void Fill(Engine::PaletteColors& colors, int slot, const Engine::Color& color)
{
    // Any negative number leaves the slot out, not just -1.
    if (slot >= 0) colors.Set(slot, color);
}
} // namespace

void PaletteLook::Apply(const ColorPalette& palette) const
{
    Engine::PaletteColors& colors = Engine::Runtime::Current().Service<Engine::PaletteColors>();
    const Engine::Color& background = palette.BackgroundColor();
    const Engine::Color& player = palette.PlayerColor();
    // The palette's own alpha is dropped here as in Mix, so all four slots are written opaque.
    Fill(colors, backgroundSlot, {background.r, background.g, background.b, 1.0f});
    Fill(colors, playerSlot, {player.r, player.g, player.b, 1.0f});
    Fill(colors, groundSlot, Mix(background, groundColor, groundMix));
    Fill(colors, accentSlot, Mix(player, accentColor, accentMix));
}

void PaletteLook::OnEnable()
{
    ColorManager* manager = ColorManager::Instance();
    if (!manager) return;
    // The present palette is applied directly, so the slots need not wait for a change event; with
    // no current palette only the subscription is made.
    if (const ColorPalette* palette = manager->GetCurrentPalette()) Apply(*palette);
    _subscription = manager->OnPaletteChanged.Subscribe([this](ColorPalette& palette) { Apply(palette); });
}

void PaletteLook::OnDisable()
{
    // The manager is looked up afresh, as it may be gone by now. The id is cleared in either case,
    // so a repeated disable does not unsubscribe an old id.
    if (ColorManager* manager = ColorManager::Instance(); manager && _subscription)
        manager->OnPaletteChanged.Unsubscribe(_subscription);
    _subscription = 0;
}
} // namespace Kestrune::World
