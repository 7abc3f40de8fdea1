#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::ShopSystem
{
// A shop item (a skin, a character, any collectable): locked until bought, or free. Its open flag is
// kept in the save store under "ItemOpen" followed by the asset's own name (the file name, not
// itemName), written the moment it is bought. Subclasses may add behaviour to Setup and TryBuy.
// An item made in code has no asset name; Setup warns that its flag is kept under the bare prefix.
class Item : public Engine::Asset
{
public:
    // Store key prefix; the key is this followed directly by the asset's name.
    static constexpr std::string_view ItemOpen = "ItemOpen";

    std::string itemName = "Name";
    std::string itemDescription = "Description";
    // Picture shown in the shop: a sprite name (image path below assets/); empty for none.
    std::string itemSprite;
    // What the item stands for in the game; the shop does not use it.
    Engine::Template itemObject;
    // Identifier of the wallet that pays for the item (its walletID).
    std::string walletName = "Money";
    // Price, in units of that wallet.
    int cost = 20;
    // Open without buying.
    bool isFree = false;

    const std::string& ItemName() const { return itemName; }
    const std::string& ItemDescription() const { return itemDescription; }
    const std::string& ItemSprite() const { return itemSprite; }
    const Engine::Template& ItemObject() const { return itemObject; }
    const std::string& WalletName() const { return walletName; }
    int Cost() const { return cost; }
    // Free or bought.
    bool IsOpen() const { return isFree || _isOpen; }
    // "ItemOpen" + the asset's name.
    std::string StoreKey() const;

    // Loads the open flag (isFree when nothing is stored).
    virtual void Setup();
    // Opens the item and stores that at once; false when it was already bought.
    virtual bool TryBuy();

private:
    bool _isOpen = false;
};
} // namespace Loomwork::Modules::ShopSystem
