/*
 * Keeps whether a shop item has been bought. Setup reads the open flag from the save store, and
 * TryBuy sets it and writes it immediately, with no separate save step. Taking payment is left to
 * the caller.
 */
#include "modules/shop/Item.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "modules/shared/SaveStoreAccess.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration = Engine::AssetType<Item>("Item")
                              .Field("itemName", &Item::itemName)
                              .Field("itemDescription", &Item::itemDescription)
                              .Field("itemSprite", &Item::itemSprite)
                              .Field("itemObject", &Item::itemObject)
                              .Field("walletName", &Item::walletName)
                              .Field("cost", &Item::cost)
                              .Field("isFree", &Item::isFree);
} // namespace

std::string Item::StoreKey() const
{
    // An asset named RedHat uses the key "ItemOpenRedHat", so renaming the asset makes it look
    // under a new key and miss an earlier purchase.
    return Shared::SaveStoreAccess::Key(ItemOpen, Name());
}

void Item::Setup()
{
    if (Name().empty())
        Engine::Log::Warning(
            fmt::format("Item '{}' was not loaded from a file; its open flag is kept under the "
                        "bare key \"{}\"",
                        itemName, ItemOpen));
    // Set first so that the item still has a defined state when no store is available.
    _isOpen = isFree;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Item " + Name(), store))
        _isOpen = store->Load(StoreKey(), isFree);
}

bool Item::TryBuy()
{
    // After a Setup with nothing stored, a free item is already open here, so buying it returns
    // false and writes nothing.
    if (_isOpen) return false;
    _isOpen = true;
    Engine::SaveStore* store = nullptr;
    // Without a store the item still opens and the call still returns true, but only the object in
    // memory remembers it.
    if (Shared::SaveStoreAccess::TryGetSaveStore("Item " + Name(), store)) store->Save(StoreKey(), true);
    return true;
}
} // namespace Loomwork::Modules::ShopSystem
