/*
 * Tracks which palette of a list is current and keeps that index across runs. Setup loads and
 * checks it, NextPalette and GenerateRandomPalette move it and mark it as changed, and Save writes
 * it only when marked. Colours are read through GetCurrentPalette, which turns the index into a
 * palette.
 */
#include "modules/colors/ColorManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/SaveStoreAccess.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ColorSystem
{
namespace
{
const auto registration =
    Engine::ComponentType<ColorManager>("ColorManager").Field("palettes", &ColorManager::palettes);
} // namespace

void ColorManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    s_instance = this;
    _hasChanged = false;
    // Stays 0 when no store is available, which selects the first palette.
    int stored = 0;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("ColorManager", store))
        stored = store->Load(CurrentPaletteIndexKey, 0);
    if (palettes.empty())
    {
        Engine::Log::Warning(fmt::format("ColorManager on '{}': no palettes are set", Owner().Name()));
        _currentPaletteIndex = 0;
        // Leaves before the range check, so an empty list does not mark the index as changed and
        // the stored one is kept.
        return;
    }
    // With 3 palettes the valid indices are 0 to 2, so a stored 3 is replaced by 0.
    if (stored < 0 || stored >= PaletteCount())
    {
        Engine::Log::Warning(fmt::format("ColorManager on '{}': stored palette index {} is outside the {} "
                                         "palettes; palette 0 is used instead",
                                         Owner().Name(), stored, PaletteCount()));
        stored = 0;
        _hasChanged = true;
    }
    _currentPaletteIndex = stored;
}

void ColorManager::Save()
{
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("ColorManager", store))
        store->Save(CurrentPaletteIndexKey, _currentPaletteIndex);
}

ColorPalette* ColorManager::GetCurrentPalette() const
{
    // Catches the empty list, where index 0 is already out of range. An empty entry in the list
    // also comes back as null.
    if (_currentPaletteIndex < 0 || _currentPaletteIndex >= PaletteCount()) return nullptr;
    return palettes[static_cast<std::size_t>(_currentPaletteIndex)];
}

ColorPalette* ColorManager::NextPalette()
{
    // With 3 palettes, index 2 becomes 3 and wraps to 0; with none, 1 is already past the end and
    // returns to 0.
    if (++_currentPaletteIndex >= PaletteCount()) _currentPaletteIndex = 0;
    _hasChanged = true;
    ColorPalette* current = GetCurrentPalette();
    // The event passes a reference, so an empty entry is not announced.
    if (current && OnPaletteChanged.SubscriberCount() > 0) OnPaletteChanged.Invoke(*current);
    return current;
}

ColorPalette* ColorManager::GenerateRandomPalette()
{
    // The engine's random source lives in the runtime; without one, stepping is the fair fallback.
    if (PaletteCount() < 3 || !Engine::Runtime::HasCurrent()) return NextPalette();
    const int previous = _currentPaletteIndex;
    Engine::Random& random = Engine::Runtime::Current().Rng();
    // Draws again until the index differs; with at least 3 palettes there are always others to
    // land on.
    while (_currentPaletteIndex == previous)
        _currentPaletteIndex = random.Range(0, PaletteCount());
    _hasChanged = true;
    return GetCurrentPalette();
}
} // namespace Loomwork::Modules::ColorSystem
