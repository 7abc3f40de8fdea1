/*
 * Fills one shop slot from an item and keeps its marks current. Setup binds the item, draws it and
 * hooks the tap, which goes through the screen to its shop; UpdateSlot later redraws the marks
 * against the selection it is given. The static helpers use no slot state, so other slot classes
 * can share them.
 */
#include "ui/shop/ShopItemSlot.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "ui/shop/ShopUI.h"

#include <string>

namespace Loomwork::Modules::ShopSystem
{
namespace
{
const auto registration = Engine::ComponentType<ShopItemSlot>("ShopItemSlot")
                              .Field("button", &ShopItemSlot::button)
                              .Field("itemImage", &ShopItemSlot::itemImage)
                              .Field("costText", &ShopItemSlot::costText)
                              .Field("selectedObject", &ShopItemSlot::selectedObject)
                              .Field("openObject", &ShopItemSlot::openObject)
                              .Field("closeObject", &ShopItemSlot::closeObject);
} // namespace

void ShopItemSlot::ApplyMarks(const Item* item, const Item* selectedItem, Engine::SceneObject* open,
                              Engine::SceneObject* close, Engine::SceneObject* selected)
{
    // A null item counts as locked. It is never selected either: with both pointers null they
    // compare equal, and only the `item &&` test below keeps the mark off.
    const bool isOpen = item && item->IsOpen();
    if (open) open->SetActive(isOpen);
    if (close) close->SetActive(!isOpen);
    if (selected) selected->SetActive(item && item == selectedItem);
}

void ShopItemSlot::ShowItem(const Item& item, Engine::Text* cost, Engine::Image* image)
{
    if (cost) cost->text = std::to_string(item.Cost());
    if (image) image->spriteName = item.ItemSprite();
}

void ShopItemSlot::Setup(Item* item, ShopUI* shopUI)
{
    _item = item;
    if (!item) return;
    ShowItem(*item, costText.Get(), itemImage.Get());
    // Setup is not told the selection, so the null last argument leaves the selected mark for
    // UpdateSlot to set.
    ApplyMarks(item, nullptr, openObject.Get(), closeObject.Get(), nullptr);
    if (!button) button = Owner().GetComponent<Engine::Button>();
    // The screen is held by Ref, so a tap after it is freed does nothing. The item is a raw
    // pointer and has to outlive the listener.
    _tap.Listen(button.Get(),
                [screen = Engine::Ref<ShopUI>(shopUI), item]
                {
                    if (ShopUI* ui = screen.Get()) ui->TrySelectItem(item);
                });
}

void ShopItemSlot::UpdateSlot(const Item* selectedItem)
{
    ApplyMarks(_item, selectedItem, openObject.Get(), closeObject.Get(), selectedObject.Get());
}
} // namespace Loomwork::Modules::ShopSystem
