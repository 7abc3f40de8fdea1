/*
 * Collects the menus under one object on creation, then opens and closes them by name. OnCreate
 * fills a list and a name map, and TryOpen and TryClose look the name up in the map and pass the
 * request to the menu itself.
 */
#include "ui/menus/MenuManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::UI::MenuSystem
{
namespace
{
const auto registration = Engine::ComponentType<MenuManager>("MenuManager")
                              .Field("closeAllAtStart", &MenuManager::closeAllAtStart)
                              .Field("toOpenAtStart", &MenuManager::toOpenAtStart);
} // namespace

void MenuManager::OnCreate()
{
    s_instance = this;
    _menusDic.clear();
    _menus.clear();
    std::vector<Menu*> found;
    Owner().GetComponentsInChildren(found, true);
    Menu* first = toOpenAtStart.Get();
    for (Menu* menu : found)
    {
        _menus.emplace_back(menu);
        menu->Setup(*this);
        _menusDic.try_emplace(menu->MenuName(), menu);
        if (closeAllAtStart && menu != first) menu->SetActive(false, true);
    }
    // Setup may have closed this menu or left it counting as open, in which case an unforced
    // request would do nothing; forcing covers both.
    if (first) first->SetActive(true, true);
}

bool MenuManager::TryGetMenu(std::string_view menuName, Menu*& menu) const
{
    auto it = _menusDic.find(menuName);
    // A freed menu keeps its entry, but the Ref reads null.
    menu = it == _menusDic.end() ? nullptr : it->second.Get();
    return menu != nullptr;
}

void MenuManager::TryOpen(std::string_view menuName)
{
    Menu* menu = nullptr;
    if (TryGetMenu(menuName, menu)) menu->Open(false);
}

void MenuManager::TryClose(std::string_view menuName)
{
    Menu* menu = nullptr;
    if (TryGetMenu(menuName, menu)) menu->Close(false);
}
} // namespace Loomwork::UI::MenuSystem
