/*
 * Keeps one ranged number in step with the save store. Both ways in, the load in Setup and
 * SetValue, pass through Clamp before the number is kept and announced, so listeners and the store
 * receive the clamped number. Save does nothing unless SetValue has raised the flag.
 */
#include "modules/savevalues/SaveValueFloat.h"

#include "engine/assets/TypeRegistry.h"
#include "modules/shared/SaveStoreAccess.h"

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
using Text = std::string SaveValueFloat::*;
const auto registration = Engine::AssetType<SaveValueFloat>("SaveValueFloat")
                              .Field("itemID", static_cast<Text>(&SaveValueFloat::itemID))
                              .Field("itemName", static_cast<Text>(&SaveValueFloat::itemName))
                              .Field("itemSprite", static_cast<Text>(&SaveValueFloat::itemSprite))
                              .Field("minValue", &SaveValueFloat::minValue)
                              .Field("maxValue", &SaveValueFloat::maxValue)
                              .Field("initValue", &SaveValueFloat::initValue);
} // namespace

std::string SaveValueFloat::GetStoreKey() const
{
    return Shared::SaveStoreAccess::Key(SaveItemKeyFloat, itemID);
}

float SaveValueFloat::Clamp(float value) const
{
    // Written as "not at least the minimum" so that NaN, which compares false, lands on the minimum.
    if (!(value >= minValue)) return minValue;
    // With the range 0 to 1, 1.5 gives 1 and 0.4 is kept as it is.
    return value > maxValue ? maxValue : value;
}

void SaveValueFloat::Setup()
{
    float stored = initValue;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("SaveValueFloat " + itemID, store))
        stored = store->Load(GetStoreKey(), initValue);
    // A stored 1.0 under a maxValue since lowered to 0.8 becomes 0.8 here, but only in memory:
    // Setup leaves the flag down, so the store keeps 1.0 until a SetValue is followed by a Save.
    _currentValue = Clamp(stored);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueFloat::Save()
{
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (!Shared::SaveStoreAccess::TryGetSaveStore("SaveValueFloat " + itemID, store)) return;
    store->Save(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueFloat::SetValue(float value)
{
    _currentValue = Clamp(value);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = true;
}
} // namespace Loomwork::Modules::SaveValueSystem
