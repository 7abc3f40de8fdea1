/*
 * Turns the Escape key into a press on a button that is already on screen. Back tries an open
 * question first, then the topmost open menu, and presses at most one button. It closes nothing
 * itself: the button's own OnClick handlers do that, so the key and a tap take the same path.
 */
#include "ui/menus/BackKey.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"
#include "ui/popups/AskManager.h"
#include "ui/popups/AskPopup.h"

namespace Loomwork::UI::MenuSystem
{
namespace
{
const auto registration =
    Engine::ComponentType<BackKey>("BackKey").Field("backButtons", &BackKey::backButtons);

// Clicks `button` as a tap would, when it is shown and may be clicked.
bool Press(Engine::Button* button)
{
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    button->OnClick.Invoke();
    return true;
}

bool AnswerOpenQuestion()
{
    Modules::AskSystem::AskManager* asker = Modules::AskSystem::AskManager::Instance();
    if (!asker || !asker->IsAsking() || !asker->askPopup) return false;
    const auto& buttons = asker->askPopup->Buttons();
    // The last button of the popup stands for the back answer, so the order of the popup's buttons
    // matters.
    return !buttons.empty() && Press(buttons.back().Get());
}
} // namespace

void BackKey::OnFrame()
{
    if (Engine::Runtime::Current().Service<Engine::Input>().WasKeyPressed(Engine::Key::Escape)) Back();
}

bool BackKey::Back()
{
    // If a question is open but its last button can't be pressed, the search goes on with the
    // menus.
    if (AnswerOpenQuestion()) return true;
    const Menu* top = TopmostOpenMenu();
    if (!top) return false;
    for (const Engine::Ref<Engine::Button>& ref : backButtons)
    {
        Engine::Button* button = ref.Get();
        // A button counts only if the menu it sits in is the topmost one, so a menu underneath is
        // not operated. Buttons that can't be pressed are passed over, and the first that can wins
        // in backButtons order.
        if (button && button->Owner().GetComponentInParent<Menu>() == top && Press(button)) return true;
    }
    return false;
}

const Menu* BackKey::TopmostOpenMenu() const
{
    const MenuManager* manager = MenuManager::Instance();
    if (!manager) return nullptr;
    // Opening a menu moves it last among its siblings, so the last drawn open menu is the innermost.
    const Menu* top = nullptr;
    int topIndex = -1;
    for (const Engine::Ref<Menu>& ref : manager->Menus())
    {
        const Menu* menu = ref.Get();
        // IsOpen alone is not enough: a menu may be open under a parent that is inactive and so
        // not be on screen.
        if (!menu || !menu->IsOpen() || !menu->Owner().ActiveInHierarchy()) continue;
        const int index = menu->Owner().SiblingIndex();
        // Starting from -1 lets a menu at sibling index 0 count. On equal indices, possible under
        // different parents, the later one in the manager's list wins.
        if (index >= topIndex)
        {
            top = menu;
            topIndex = index;
        }
    }
    return top;
}
} // namespace Loomwork::UI::MenuSystem
