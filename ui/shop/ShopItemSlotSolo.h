#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/shop/Shop.h"
#include "ui/shop/ButtonTap.h"

namespace Engine
{
class SceneObject;
}

namespace Loomwork::Modules::ShopSystem
{
// A stand-alone shop slot placed by hand for one item of one shop. Its marks follow the shop's
// selection while enabled (from the moment it is enabled); price, picture and the tap are set up
// before its first frame. It needs a button on its own object: it takes that one, adding one when
// the object has none.
class ShopItemSlotSolo : public Engine::Component
{
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Text> costText;
    Engine::Ref<Engine::SceneObject> selectedObject;
    Engine::Ref<Engine::SceneObject> openObject;
    Engine::Ref<Engine::SceneObject> closeObject;
    // The item shown; one of the shop's items.
    Item* item = nullptr;
    // The shop that sells it.
    Shop* shop = nullptr;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void Refresh(const Item* selectedItem);

    UI::ButtonTap _tap;
    // A Ref: a shop freed first (its data going before the scene) is not touched.
    Engine::Ref<Shop> _subscribedShop;
    Engine::Event<Item&>::Id _subscription = 0;
};
} // namespace Loomwork::Modules::ShopSystem
