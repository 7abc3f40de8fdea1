/*
 * Keeps which item of a shop is selected and sells locked items on selection. Setup restores and
 * announces the stored selection, then sets up the items. TrySelectItem selects an open item
 * directly; for a locked one it takes the price from the item's wallet, opens the item and then
 * selects it. Both paths end in Select, which announces the choice and stores its index.
 */
#include "modules/shop/Shop.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "modules/shared/SaveBatch.h"
#include "modules/shared/SaveStoreAccess.h"
#include "modules/wallets/WalletsManager.h"
#include "ui/popups/NotificationManager.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration =
    Engine::AssetType<Shop>("Shop").Field("shopID", &Shop::shopID).Field("allItems", &Shop::allItems);
} // namespace

std::string Shop::StoreKey() const
{
    // What is stored under this key is a position in allItems, not an item name, so reordering the
    // list makes a saved selection point to a different item.
    return Shared::SaveStoreAccess::Key(SelectedItemKey, shopID);
}

Item* Shop::SelectedItem() const
{
    // The range test comes before the indexing and also covers an empty list, where index 0 is
    // already out of range.
    if (_selectedItemIndex < 0 || _selectedItemIndex >= static_cast<int>(allItems.size())) return nullptr;
    return allItems[static_cast<std::size_t>(_selectedItemIndex)];
}

int Shop::IndexOf(const Item* item) const
{
    if (!item) return -1;
    // An item listed twice is found at its first position.
    for (std::size_t i = 0; i < allItems.size(); ++i)
        if (allItems[i] == item) return static_cast<int>(i);
    return -1;
}

void Shop::Setup(ShopManager& shopManager)
{
    (void)shopManager;
    int stored = 0;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Shop " + shopID, store))
        stored = store->Load(StoreKey(), 0);
    const int count = static_cast<int>(allItems.size());
    if (count == 0)
    {
        Engine::Log::Warning(fmt::format("Shop '{}': it has no items", shopID));
        stored = 0;
    }
    else if (stored < 0 || stored >= count || !allItems[static_cast<std::size_t>(stored)])
    {
        Engine::Log::Warning(
            fmt::format("Shop '{}': stored selection {} is not one of its {} items; item 0 is "
                        "selected instead",
                        shopID, stored, count));
        stored = 0;
    }
    // A replaced index is not written back here; the store keeps the old number until the next
    // Select.
    _selectedItemIndex = stored;
    if (OnSelectedItemChanged.SubscriberCount() > 0)
        if (Item* selected = SelectedItem()) OnSelectedItemChanged.Invoke(*selected);
    for (std::size_t i = 0; i < allItems.size(); ++i)
    {
        if (allItems[i])
            allItems[i]->Setup();
        else
            Engine::Log::Warning(
                fmt::format("Shop '{}': allItems entry {} is empty and is skipped", shopID, i));
    }
}

void Shop::Select(int index)
{
    // Set before the event so that a listener calling SelectedItem gets the new item.
    _selectedItemIndex = index;
    if (Item* selected = SelectedItem()) OnSelectedItemChanged.Invoke(*selected);
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Shop " + shopID, store)) store->Save(StoreKey(), index);
}

bool Shop::TrySelectItem(Item* item)
{
    const int index = IndexOf(item);
    if (index < 0)
    {
        Engine::Log::Warning(fmt::format("Shop '{}': {} is not one of its items; nothing is selected", shopID,
                                         item ? "item '" + item->Name() + "'" : std::string("a null item")));
        return false;
    }
    // Choosing the selected item again returns false without an event, a payment or a write.
    if (item == SelectedItem()) return false;
    if (item->IsOpen())
    {
        Select(index);
        return true;
    }
    WalletSystem::WalletsManager* wallets = WalletSystem::WalletsManager::Instance();
    WalletSystem::Wallet* wallet = nullptr;
    // Nothing has been changed yet at this point, so a missing manager or wallet needs no undoing.
    if (!wallets || !wallets->TryGetWallet(item->WalletName(), wallet)) return false;
    // The payment, the open flag and the selection reach the store as one commit: a crash in between
    // must not keep the item and give the money back.
    const Shared::SaveBatch batch;
    if (!wallet->TryRemove(item->Cost(), false))
    {
        Engine::Log::Info("No Money");
        // The notification manager is optional: without one, the log line is the only notice.
        if (auto* notifications = NotificationSystem::NotificationManager::Instance())
            notifications->Notify("No Money", 1.0f, NotificationSystem::NotificationIconType::Idle, true);
        return false;
    }
    wallet->Save(false);
    // Moved ahead of TryBuy so that an override of it already sees this item as selected; Select
    // sets the same index again.
    _selectedItemIndex = index;
    item->TryBuy();
    Select(index);
    return true;
}
} // namespace Loomwork::Modules::ShopSystem
