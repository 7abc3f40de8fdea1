/*
 * Builds a shop screen's slots from a template and passes selection both ways between them and the
 * shop. OnCreate makes the slots and OnEnable subscribes and marks them. A tapped slot calls
 * TrySelectItem, which forwards to the shop; the shop's event then comes back through Refresh to
 * the slots.
 */
#include "ui/shop/ShopUI.h"

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration = Engine::ComponentType<ShopUI>("ShopUI")
                              .Field("shop", &ShopUI::shop)
                              .Field("pagesLayoutGroup", &ShopUI::pagesLayoutGroup)
                              .Field("slotPrefab", &ShopUI::slotPrefab);
} // namespace

void ShopUI::OnCreate()
{
    ShopItemSlot* prefab = slotPrefab.Get();
    UI::PagesLayout::PagesLayoutGroup* group = pagesLayoutGroup.Get();
    if (!shop || !prefab || !group)
    {
        Engine::Log::Warning(
            fmt::format("ShopUI on '{}': a shop, a PagesLayoutGroup and a slot template must be "
                        "set; no slot is made",
                        Owner().Name()));
        // The template is hidden on this path too, so it does not show as a slot without an item.
        if (prefab) prefab->Owner().SetActive(false);
        return;
    }
    prefab->Owner().SetActive(false);
    const Item* selected = shop->SelectedItem();
    for (Item* item : shop->AllItems())
    {
        if (!item) continue;
        // Made beside the template, inside the same canvas, before moving to its page.
        Engine::SceneObject* clone = Engine::Clone(prefab->Owner(), prefab->Owner().Parent());
        if (!clone) return;
        // The template is inactive by now, so the clone is switched on explicitly.
        clone->SetActive(true);
        group->AddItem(clone);
        auto* slot = clone->GetComponent<ShopItemSlot>();
        if (!slot) continue;
        slot->Setup(item, this);
        _shopItemSlots.emplace_back(slot);
        // Done after AddItem, so the clone already belongs to the group when its page is asked
        // for. A null selection matches nothing, since null items were skipped above.
        if (item == selected) group->SetPageTo(clone, true);
    }
}

void ShopUI::OnEnable()
{
    if (!shop) return;
    _subscribedShop = shop;
    _subscription = shop->OnSelectedItemChanged.Subscribe([this](Item& selected) { Refresh(&selected); });
    // Setup leaves the selected marks untouched, so this call is what first sets them, and it
    // catches up on changes missed while disabled.
    Refresh(shop->SelectedItem());
}

void ShopUI::OnDisable()
{
    if (Shop* subscribed = _subscribedShop.Get())
        subscribed->OnSelectedItemChanged.Unsubscribe(_subscription);
    _subscribedShop.Reset();
    _subscription = 0;
}

void ShopUI::TrySelectItem(Item* item)
{
    if (shop) shop->TrySelectItem(item);
}

void ShopUI::Refresh(const Item* selectedItem)
{
    // The list holds Refs, so a slot freed since creation is passed over.
    for (const Engine::Ref<ShopItemSlot>& slot : _shopItemSlots)
        if (slot) slot->UpdateSlot(selectedItem);
}
} // namespace Loomwork::Modules::ShopSystem
