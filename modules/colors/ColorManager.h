#pragma once

#include "core/ISetup.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/colors/ColorPalette.h"

#include <string_view>
#include <vector>

namespace Loomwork::Modules::ColorSystem
{
// The colour service: an ordered list of palettes and the index of the current one, kept in the
// save store under "CurrentPaletteIndexKey". Once the index changed in a run it is written at every
// save of that run.
//
// A stored index outside the list (palettes removed since it was saved) falls back to palette 0 with
// a warning, and that repaired index is written at the next save. With no palettes at all (a set-up
// fault, warned at Setup) the index stays 0 and every palette query returns null.
class ColorManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    // Store key, the constant itself with nothing appended.
    static constexpr std::string_view CurrentPaletteIndexKey = "CurrentPaletteIndexKey";

    // The palettes in order; at least one. Assets live for the whole run.
    std::vector<ColorPalette*> palettes;

    // The new current palette, after each NextPalette (not after GenerateRandomPalette).
    Engine::Event<ColorPalette&> OnPaletteChanged;

    // The service set up last; null before any Setup and once that service is freed.
    static ColorManager* Instance() { return s_instance.Get(); }
    // Index of the current palette in `palettes`.
    int CurrentPaletteIndex() const { return _currentPaletteIndex; }

    // Takes Instance and loads the stored index (0 when nothing is stored).
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Writes the index once it has changed in this run.
    void Save() override;
    // palettes[CurrentPaletteIndex]; null without palettes.
    ColorPalette* GetCurrentPalette() const;
    // Steps to the next palette, wrapping to 0, notifies and returns it.
    ColorPalette* NextPalette();
    // Jumps to a random palette other than the current one and returns it, without notifying. With
    // fewer than 3 palettes this is NextPalette (which notifies).
    ColorPalette* GenerateRandomPalette();

private:
    int PaletteCount() const { return static_cast<int>(palettes.size()); }

    static inline Engine::Ref<ColorManager> s_instance;
    int _currentPaletteIndex = 0;
    bool _hasChanged = false;
};
} // namespace Loomwork::Modules::ColorSystem
