#pragma once

#include "ui/controls/SimpleButton.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Loomwork::UI::MenuSystem
{
// A button that opens and closes menus by name on click, after the base click: Custom opens every
// non-empty name of toOpen, in order, then closes every non-empty name of toClose (names no menu
// bears are ignored); CloseMe closes the nearest Menu on the button's object or above it; None does
// nothing more. Nothing is forced, so animated menus animate. Without a menu manager in the scene,
// or a CloseMe button outside every menu, the click warns and does nothing more.
class MenuButton : public SimpleButton
{
public:
    enum class MenuButtonType : std::int32_t
    {
        None = 0,
        Custom = 1,
        CloseMe = 2
    };

    MenuButtonType menuButtonType = MenuButtonType::Custom;
    // Names of the menus to open.
    std::vector<std::string> toOpen{"", ""};
    // Names of the menus to close.
    std::vector<std::string> toClose{"", ""};

    // Custom: "Button" + " - Open => <first of toOpen>" + " - Close => <first of toClose>", each part
    // only when that entry is not empty; otherwise "Menu Button - <type name>".
    std::string GetButtonName() const override;
    // The registered name of `type` ("Custom"...); "None" for a value outside the enumeration.
    static std::string_view NameOf(MenuButtonType type);

protected:
    void Click() override;
};
} // namespace Loomwork::UI::MenuSystem
