#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/shared/StringKeyHash.h"
#include "ui/menus/Menu.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::UI::MenuSystem
{
// The menus of a scene, on an ancestor of all of them. On creation it becomes Instance, finds every
// Menu on its object and below (inactive ones too, hierarchy order), sets each up, closes them all
// (forced) except toOpenAtStart when closeAllAtStart is set, and then opens toOpenAtStart (forced).
// Menus are found by name; of two menus with one name the first in hierarchy order is the one found.
// Opening and closing by name are not forced: they animate and ignore requests that change nothing.
// Unknown names are ignored silently.
class MenuManager : public Engine::Component
{
public:
    // Close every menu but toOpenAtStart on creation.
    bool closeAllAtStart = true;
    // The menu shown first; may be empty.
    Engine::Ref<Menu> toOpenAtStart;

    // The newest menu manager; null once it is freed (it lives and dies with its scene).
    static MenuManager* Instance() { return s_instance.Get(); }

    // False, with `menu` null, when no menu of that name was found on creation (or it was freed).
    bool TryGetMenu(std::string_view menuName, Menu*& menu) const;
    // Opens the named menu (not forced) if it is known.
    void TryOpen(std::string_view menuName);
    // Closes the named menu (not forced) if it is known.
    void TryClose(std::string_view menuName);
    // Closes `menu` (not forced).
    void Close(Menu& menu) { menu.Close(false); }

    // Every menu found on creation, in hierarchy order.
    const std::vector<Engine::Ref<Menu>>& Menus() const { return _menus; }

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<MenuManager> s_instance;

    std::vector<Engine::Ref<Menu>> _menus;
    std::unordered_map<std::string, Engine::Ref<Menu>, Modules::Shared::StringKeyHash, std::equal_to<>>
        _menusDic;
};
} // namespace Loomwork::UI::MenuSystem
