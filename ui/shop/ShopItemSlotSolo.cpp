/*
 * Runs a single shop slot without a screen around it, talking to the shop directly and borrowing
 * the static drawing helpers of ShopItemSlot. Enabling subscribes to the shop's selection event
 * and disabling unsubscribes, while the button and the tap are set up once. A tap asks the shop to
 * select the item, and the marks change when the shop's event calls Refresh.
 */
#include "ui/shop/ShopItemSlotSolo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/shop/ShopItemSlot.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration = Engine::ComponentType<ShopItemSlotSolo>("ShopItemSlotSolo")
                              .Field("button", &ShopItemSlotSolo::button)
                              .Field("itemImage", &ShopItemSlotSolo::itemImage)
                              .Field("costText", &ShopItemSlotSolo::costText)
                              .Field("selectedObject", &ShopItemSlotSolo::selectedObject)
                              .Field("openObject", &ShopItemSlotSolo::openObject)
                              .Field("closeObject", &ShopItemSlotSolo::closeObject)
                              .Field("item", &ShopItemSlotSolo::item)
                              .Field("shop", &ShopItemSlotSolo::shop);
} // namespace

void ShopItemSlotSolo::OnCreate()
{
    if (!button) button = Owner().GetComponent<Engine::Button>();
    if (!button) button = &Owner().AddComponent<Engine::Button>();
    if (!item || !shop)
        Engine::Log::Warning(
            fmt::format("ShopItemSlotSolo on '{}': an item and its shop must be set", Owner().Name()));
}

void ShopItemSlotSolo::OnEnable()
{
    if (!shop) return;
    // Remembers the shop actually subscribed to, so OnDisable leaves that one even if `shop` is
    // reassigned in between.
    _subscribedShop = shop;
    _subscription = shop->OnSelectedItemChanged.Subscribe([this](Item& selected) { Refresh(&selected); });
    // The event reports only later changes, so the present selection is applied by hand, also
    // after a disabled spell in which changes were missed.
    Refresh(shop->SelectedItem());
}

void ShopItemSlotSolo::OnDisable()
{
    if (Shop* subscribed = _subscribedShop.Get())
        subscribed->OnSelectedItemChanged.Unsubscribe(_subscription);
    _subscribedShop.Reset();
    _subscription = 0;
}

void ShopItemSlotSolo::OnStart()
{
    if (!item) return;
    ShopItemSlot::ShowItem(*item, costText.Get(), itemImage.Get());
    // The selected mark is passed as null to keep what Refresh set; passing `selectedObject` with
    // a null selection would switch it off.
    ShopItemSlot::ApplyMarks(item, nullptr, openObject.Get(), closeObject.Get(), nullptr);
    // The shop and item are read at the time of the tap, so a later change to either field takes
    // effect without listening again.
    _tap.Listen(button.Get(),
                [self = Engine::Ref<ShopItemSlotSolo>(this)]
                {
                    if (self && self->shop) self->shop->TrySelectItem(self->item);
                });
}

void ShopItemSlotSolo::Refresh(const Item* selectedItem)
{
    ShopItemSlot::ApplyMarks(item, selectedItem, openObject.Get(), closeObject.Get(), selectedObject.Get());
}
} // namespace Loomwork::Modules::ShopSystem
