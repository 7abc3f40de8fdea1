#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/shop/Shop.h"
#include "ui/pages/PagesLayoutGroup.h"
#include "ui/shop/ShopItemSlot.h"

#include <vector>

namespace Loomwork::Modules::ShopSystem
{
// A shop screen: on creation one slot per item of the shop, cloned from a slot template and laid
// out on the pages of a PagesLayoutGroup, opening on the selected item's page by the group's page
// rule (the first item of a page after the first opens the page before). While enabled the slots
// follow the shop's selection; items added to the shop later get no slot.
//
// Choices: a screen with no shop, group or template set warns at creation and builds nothing. A shop
// without a valid selection shows no selected mark and keeps page 1.
class ShopUI : public Engine::Component
{
public:
    Shop* shop = nullptr;
    Engine::Ref<UI::PagesLayout::PagesLayoutGroup> pagesLayoutGroup;
    // The slot template, hidden on creation.
    Engine::Ref<ShopItemSlot> slotPrefab;

    // Forwards to the shop's TrySelectItem (the result is dropped).
    void TrySelectItem(Item* item);
    // The slots made, in item order.
    const std::vector<Engine::Ref<ShopItemSlot>>& Slots() const { return _shopItemSlots; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(const Item* selectedItem);

    std::vector<Engine::Ref<ShopItemSlot>> _shopItemSlots;
    // A Ref: a shop freed first (its data going before the scene) is not touched.
    Engine::Ref<Shop> _subscribedShop;
    Engine::Event<Item&>::Id _subscription = 0;
};
} // namespace Loomwork::Modules::ShopSystem
