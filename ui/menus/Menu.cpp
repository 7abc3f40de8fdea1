/*
 * Opens and closes one panel, either by switching its object or by way of a MenuAnimation. Setup
 * has to run first, as it fills in the group, the animation and the raycast setting that SetActive
 * reads. _isOpen changes at the moment of the request, while an animated close deactivates the
 * object later, in the completion callback.
 */
#include "ui/menus/Menu.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuManager.h"

#include <limits>

namespace Loomwork::UI::MenuSystem
{
namespace
{
const auto registration = Engine::ComponentType<Menu>("Menu")
                              .Field("menuName", &Menu::menuName)
                              .Field("canvasGroup", &Menu::canvasGroup)
                              .Field("setAsLastChild", &Menu::setAsLastChild)
                              .Field("deactivateAtStart", &Menu::deactivateAtStart)
                              .Field("resetPosAtStart", &Menu::resetPosAtStart);
} // namespace

void Menu::Setup(MenuManager& menuManager)
{
    _menuManager = &menuManager;
    if (!canvasGroup) canvasGroup = Owner().GetComponent<Engine::CanvasGroup>();
    // Read before the forced close below, which writes false to blocksRaycasts; read after it, the
    // menu would take no taps once opened.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) _blocksWhenOpen = group->blocksRaycasts;
    _menuAnimation = Owner().GetComponent<MenuAnimation>();
    if (deactivateAtStart) SetActive(false, true);
    if (resetPosAtStart)
        if (auto* rect = Owner().GetComponent<Engine::RectTransform>()) rect->anchoredPosition = {0.0f, 0.0f};
}

void Menu::SetActive(bool active, bool force)
{
    if (force)
    {
        // No check against the current flag here: _isOpen starts true, so a panel meant to be open
        // at the start still gets its object switched on.
        _isOpen = active;
        if (Engine::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = active && _blocksWhenOpen;
        Switch(active);
        return;
    }
    if (_isOpen == active) return;
    _isOpen = active;
    // Closed but still fading out: taps go to what lies behind it.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = active && _blocksWhenOpen;

    MenuAnimation* animation = _menuAnimation.Get();
    if (!animation || !animation->HasAnimation(active))
    {
        Switch(active);
        return;
    }
    // The callbacks hold a Ref instead of `this`, so a menu freed before its sequence completes
    // reads as null there.
    const Engine::Ref<Menu> self(this);
    if (active)
    {
        // The object is still active when the menu is reopened during its closing; Open() then
        // kills the closing sequence.
        Owner().SetActive(true);
        animation->Open().OnComplete(
            [self]
            {
                if (Menu* menu = self.Get())
                    if (Engine::CanvasGroup* group = menu->canvasGroup.Get()) group->alpha = 1.0f;
            });
        if (setAsLastChild) MoveLast();
    }
    else
    {
        animation->Close().OnComplete(
            [self]
            {
                // A menu opened again while it was closing stays.
                if (Menu* menu = self.Get(); menu && !menu->_isOpen) menu->Owner().SetActive(false);
            });
    }
}

void Menu::Switch(bool active)
{
    Owner().SetActive(active);
    if (!active) return;
    // A closing animation may have left the group faded out, and the panel would then open unseen.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    if (setAsLastChild) MoveLast();
}

void Menu::MoveLast()
{
    Owner().SetSiblingIndex(std::numeric_limits<int>::max());
}
} // namespace Loomwork::UI::MenuSystem
