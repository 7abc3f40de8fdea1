#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace Loomwork::Modules::SaveValueSystem
{
// A single persistent player setting kept in a data asset of its own, so that any component can hold
// it and follow its changes. The kinds (bool, float, int) each store under their own key prefix
// followed by itemID, so two kinds may share an identifier without sharing a value. Values reach
// the store only at Save, and only when set since the last load or save.
class BaseSaveValue : public Engine::Asset
{
public:
    // Identifier: the suffix of the store key.
    std::string itemID = "ID";
    std::string itemName = "Item Name";
    // Icon: an image path below assets/, empty for none.
    std::string itemSprite;

    const std::string& ItemID() const { return itemID; }
    const std::string& ItemName() const { return itemName; }
    const std::string& ItemSprite() const { return itemSprite; }

    // Loads the stored value (the kind's default when nothing is stored) and announces it.
    virtual void Setup() = 0;
    // Writes the value when it was set since the last load or save.
    virtual void Save() = 0;

protected:
    // The kind's prefix followed directly by itemID.
    virtual std::string GetStoreKey() const = 0;
};
} // namespace Loomwork::Modules::SaveValueSystem
