#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "modules/shop/Item.h"

#include <string>
#include <string_view>
#include <vector>

namespace Loomwork::Modules::ShopSystem
{
class ShopManager;

// A persistent catalogue of items of which exactly one is selected. An open item is selected
// freely; a locked one is bought on selection with its cost from the wallet named by the item,
// which opens it for good. The selection is kept in the save store under "SelectedItem" followed by
// shopID, written the moment it changes; the item's open flag is written when it is bought. Within a
// purchase: the wallet's events, the item's store write, OnSelectedItemChanged, the selection's write.
// A purchase also writes the wallet's new balance at once, and the three writes are one store commit
// (all or nothing after a crash), instead of the balance waiting for the framework's next save.
//
// Choices: a stored selection outside the item list (items removed since it was saved) falls back
// to item 0 with a warning; the store keeps the old value until the next selection. Empty entries in
// allItems are warned about at Setup and skipped. Selecting null or an item that is not in the list
// is refused with a warning. With no items SelectedItem is null.
class Shop : public Engine::Asset
{
public:
    // Store key prefix; the key is this followed directly by shopID. (The key's own text is taken by
    // the SelectedItem property.)
    static constexpr std::string_view SelectedItemKey = "SelectedItem";

    // Identifier: the manager's look-up key and the suffix of the store key.
    std::string shopID = "Shop ID";
    // The catalogue, in display order. Assets live for the whole run.
    std::vector<Item*> allItems;

    // The selected item, when the selection is loaded (if anyone listens then) and whenever it changes.
    Engine::Event<Item&> OnSelectedItemChanged;

    // Index of the selected item in allItems.
    int SelectedItemIndex() const { return _selectedItemIndex; }
    // allItems[SelectedItemIndex]; null when there is no item there.
    Item* SelectedItem() const;
    const std::string& ShopID() const { return shopID; }
    const std::vector<Item*>& AllItems() const { return allItems; }
    // "SelectedItem" + shopID.
    std::string StoreKey() const;

    // Loads the selection, announces it to the listeners present, then sets every item up.
    void Setup(ShopManager& shopManager);
    // Selects `item`, buying it first when it is locked; true when the selection changed. A locked
    // item the wallet cannot pay for shows the "No Money" notification and changes nothing.
    bool TrySelectItem(Item* item);

private:
    // Position of `item` in allItems, or -1.
    int IndexOf(const Item* item) const;
    void Select(int index);

    int _selectedItemIndex = 0;
};
} // namespace Loomwork::Modules::ShopSystem
