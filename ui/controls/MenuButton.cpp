/*
 * Adds menu actions to the base button's click. The subscription made in SimpleButton::OnCreate
 * calls the virtual Click, which runs the shared part first and then acts by menuButtonType: it
 * closes a Menu found through the object's parents, or hands the listed names to the MenuManager.
 */
#include "ui/controls/MenuButton.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

namespace Loomwork::UI::MenuSystem
{
namespace
{
using Type = MenuButton::MenuButtonType;

// Not referred to by name: NameOf asks the EnumNames class rather than this object. A new button
// type needs its pair here.
const Engine::EnumNames<Type>
    typeNames({{Type::None, "None"}, {Type::Custom, "Custom"}, {Type::CloseMe, "CloseMe"}});

const auto registration = Engine::ComponentType<MenuButton>("MenuButton")
                              .Field("button", &MenuButton::button)
                              .Field("text", &MenuButton::text)
                              .Field("clickSound", &MenuButton::clickSound)
                              .Field("debugMode", &MenuButton::debugMode)
                              .Field("menuButtonType", &MenuButton::menuButtonType)
                              .Field("toOpen", &MenuButton::toOpen)
                              .Field("toClose", &MenuButton::toClose);

// Gives an empty view for an empty list, so callers test only for an empty name. The view points
// into the list's first string and must not be kept past a change to the list.
std::string_view First(const std::vector<std::string>& names)
{
    return names.empty() ? std::string_view() : std::string_view(names.front());
}
} // namespace

std::string_view MenuButton::NameOf(MenuButtonType value)
{
    std::string_view name = "None";
    // The result is not checked; the preset "None" stands when the lookup leaves name alone.
    Engine::EnumNames<Type>::TryGetName(value, name);
    return name;
}

std::string MenuButton::GetButtonName() const
{
    if (menuButtonType != Type::Custom) return "Menu Button - " + std::string(NameOf(menuButtonType));
    // With "Shop" first in toOpen and "Main" first in toClose the result is "Button - Open => Shop
    // - Close => Main"; with both blank it is just "Button".
    std::string name = "Button";
    if (!First(toOpen).empty()) name.append(" - Open => ").append(First(toOpen));
    if (!First(toClose).empty()) name.append(" - Close => ").append(First(toClose));
    return name;
}

void MenuButton::Click()
{
    SimpleButton::Click();
    switch (menuButtonType)
    {
    case Type::None:
        break;
    case Type::CloseMe:
        if (Menu* menu = Owner().GetComponentInParent<Menu>())
            menu->Close(false);
        else
            Engine::Log::Warning("MenuButton on '" + Owner().Name() + "' closes its menu but sits in none");
        break;
    case Type::Custom:
    {
        MenuManager* menus = MenuManager::Instance();
        if (!menus)
        {
            Engine::Log::Warning("MenuButton on '" + Owner().Name() + "': no MenuManager in the scene");
            break;
        }
        // Opening comes before closing, so a name present in both lists is asked to open and then
        // to close. The empty check skips the blank entries both lists hold by default.
        for (const std::string& name : toOpen)
            if (!name.empty()) menus->TryOpen(name);
        for (const std::string& name : toClose)
            if (!name.empty()) menus->TryClose(name);
        break;
    }
    }
}
} // namespace Loomwork::UI::MenuSystem
