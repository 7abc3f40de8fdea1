/*
 * Keeps one on/off value between the save store and its listeners. Setup loads it, falling back to
 * initValue, and announces it; SetValue changes it in memory and raises a flag; Save writes only
 * while that flag is up. Before Setup the value starts as false, whatever initValue says.
 */
#include "modules/savevalues/SaveValueBool.h"

#include "engine/assets/TypeRegistry.h"
#include "modules/shared/SaveStoreAccess.h"

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
using Text = std::string SaveValueBool::*;
// The text members are inherited, so their pointers name the base class; the cast makes them
// pointers to members of SaveValueBool.
const auto registration = Engine::AssetType<SaveValueBool>("SaveValueBool")
                              .Field("itemID", static_cast<Text>(&SaveValueBool::itemID))
                              .Field("itemName", static_cast<Text>(&SaveValueBool::itemName))
                              .Field("itemSprite", static_cast<Text>(&SaveValueBool::itemSprite))
                              .Field("initValue", &SaveValueBool::initValue);
} // namespace

std::string SaveValueBool::GetStoreKey() const
{
    return Shared::SaveStoreAccess::Key(SaveItemKeyBool, itemID);
}

void SaveValueBool::Setup()
{
    bool stored = initValue;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("SaveValueBool " + itemID, store))
        stored = store->Load(GetStoreKey(), initValue);
    _currentValue = stored;
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueBool::Save()
{
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    // Without a store the flag stays up, so a later Save tries again.
    if (!Shared::SaveStoreAccess::TryGetSaveStore("SaveValueBool " + itemID, store)) return;
    store->Save(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueBool::SetValue(bool value)
{
    _currentValue = value;
    OnValueChanged.Invoke(_currentValue);
    // Two toggles end at the loaded value, yet the next Save still writes it.
    _hasChanged = true;
}

void SaveValueBool::Toggle()
{
    SetValue(!_currentValue);
}
} // namespace Loomwork::Modules::SaveValueSystem
