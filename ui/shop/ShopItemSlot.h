#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/shop/Item.h"
#include "ui/shop/ButtonTap.h"

namespace Engine
{
class SceneObject;
}

namespace Loomwork::Modules::ShopSystem
{
class ShopUI;

// One slot of a shop screen: the item's picture and price, an open or a locked mark and a selected
// mark. A tap asks the screen's shop to select the item (buying it when locked).
class ShopItemSlot : public Engine::Component
{
public:
    // The tap target; the button of the slot's own object when not set.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Text> costText;
    // Active exactly when the slot's item is the selected one.
    Engine::Ref<Engine::SceneObject> selectedObject;
    // Active exactly when the item is open.
    Engine::Ref<Engine::SceneObject> openObject;
    // Active exactly when the item is locked.
    Engine::Ref<Engine::SceneObject> closeObject;

    // Binds the slot to `item`: price, picture, open and locked marks, and the tap.
    void Setup(Item* item, ShopUI* shopUI);
    // Applies the open, locked and selected marks for `selectedItem` (may be null).
    void UpdateSlot(const Item* selectedItem);
    // The item shown; null before Setup.
    Item* GetItem() const { return _item; }

    // The marks shared by both slot kinds: open and locked from `item`, selected when `item` is
    // `selectedItem` (with `selected` null the selected mark is left alone). Null objects are skipped.
    static void ApplyMarks(const Item* item, const Item* selectedItem, Engine::SceneObject* open,
                           Engine::SceneObject* close, Engine::SceneObject* selected);
    // The price as a plain decimal integer and the picture.
    static void ShowItem(const Item& item, Engine::Text* cost, Engine::Image* image);

private:
    Item* _item = nullptr;
    UI::ButtonTap _tap;
};
} // namespace Loomwork::Modules::ShopSystem
