#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine
{
class Button;
}

namespace Loomwork::UI::MenuSystem
{
class Menu;

// The Escape key of a scene's menus, beside its MenuManager: each Escape press backs out of the
// innermost thing open, the way a tap on its back button would.
//   1. An open question (AskManager) is answered with its last answer, the one that declines.
//   2. Otherwise, of `backButtons`, the first one that is shown and interactable inside the topmost
//      open menu (the last drawn of the manager's open menus) is clicked: its click listeners run as
//      for a tap (sound, action, menus).
//   3. Otherwise nothing: a menu without a back button, such as the win panel, keeps Escape.
// A menu still playing its closing animation is not open, so it never takes the key.
class BackKey : public Engine::Component
{
public:
    // The buttons Escape may click, each inside a menu (a pause button, a resume button, back buttons).
    std::vector<Engine::Ref<Engine::Button>> backButtons;

    // Backs out once, as an Escape press does; false when nothing was open to back out of.
    bool Back();

protected:
    void OnFrame() override;

private:
    const Menu* TopmostOpenMenu() const;
};
} // namespace Loomwork::UI::MenuSystem
