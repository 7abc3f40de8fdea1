/*
 * Holds a whole number within a range and carries it between the save store and its listeners.
 * Setup takes the stored number and SetValue a new one; both clamp it, keep it and then announce
 * it. Only SetValue leaves the flag up that makes the next Save write.
 */
#include "modules/savevalues/SaveValueInt.h"

#include "engine/assets/TypeRegistry.h"
#include "modules/shared/SaveStoreAccess.h"

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
using Text = std::string SaveValueInt::*;
const auto registration = Engine::AssetType<SaveValueInt>("SaveValueInt")
                              .Field("itemID", static_cast<Text>(&SaveValueInt::itemID))
                              .Field("itemName", static_cast<Text>(&SaveValueInt::itemName))
                              .Field("itemSprite", static_cast<Text>(&SaveValueInt::itemSprite))
                              .Field("min", &SaveValueInt::min)
                              .Field("max", &SaveValueInt::max)
                              .Field("startValue", &SaveValueInt::startValue);
} // namespace

std::string SaveValueInt::GetStoreKey() const
{
    return Shared::SaveStoreAccess::Key(SaveItemKeyInt, itemID);
}

// The minimum is tested first and returns at once, which decides the result when the bounds are
// crossed: with min 5 and max 1, 3 gives 5 but 7 gives 1.
int SaveValueInt::Clamp(int value) const
{
    if (value < min) return min;
    return value > max ? max : value;
}

void SaveValueInt::Setup()
{
    // startValue serves twice: it is the result when there is no store, and the default handed to
    // Load for a key with no stored value.
    int stored = startValue;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("SaveValueInt " + itemID, store))
        stored = store->Load(GetStoreKey(), startValue);
    _currentValue = Clamp(stored);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueInt::Save()
{
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (!Shared::SaveStoreAccess::TryGetSaveStore("SaveValueInt " + itemID, store)) return;
    store->Save(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueInt::SetValue(int value)
{
    _currentValue = Clamp(value);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = true;
}
} // namespace Loomwork::Modules::SaveValueSystem
