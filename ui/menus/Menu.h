#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace Loomwork::UI::MenuSystem
{
class MenuAnimation;
class MenuManager;

// A named panel of the interface (start screen, pause panel, win panel...), on the root of the panel
// beside its canvas group. It counts as open or closed (IsOpen) and opens and closes either at once
// or through the MenuAnimation on its own object:
// - opening with an animation activates the panel at once, plays the open sequence and sets the
//   group's alpha to 1 when it completes;
// - closing with an animation plays the close sequence and deactivates the panel when it completes,
//   unless the menu was opened again meanwhile (it is then closed but still visible while closing);
// - otherwise the panel's object is switched at once; opening also sets the alpha to 1 (closing does
//   not touch it).
// Opening moves the panel last among its siblings (setAsLastChild), so it is drawn above them.
// A request that changes nothing is ignored unless forced; a forced one always makes the plain switch.
class Menu : public Engine::Component
{
public:
    // The name the menu is found by.
    std::string menuName = "Menu Name";
    // The panel's group; taken from the menu's own object at setup when empty.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Opening moves the panel last among its siblings.
    bool setAsLastChild = true;
    // Setup closes the menu (forced).
    bool deactivateAtStart = true;
    // Setup puts the panel's anchored position at (0, 0).
    bool resetPosAtStart = true;

    const std::string& MenuName() const { return menuName; }
    // Whether the menu counts as open; true until setup closes it.
    bool IsOpen() const { return _isOpen; }

    // Called by the menu manager on its creation.
    void Setup(MenuManager& menuManager);
    void Open(bool force = false) { SetActive(true, force); }
    void Close(bool force = false) { SetActive(false, force); }
    void SetActive(bool active, bool force = false);

private:
    void Switch(bool active);
    void MoveLast();

    bool _isOpen = true;
    // The canvas group's own blocksRaycasts: a closing menu is still seen but takes no pointer.
    bool _blocksWhenOpen = true;
    Engine::Ref<MenuManager> _menuManager;
    Engine::Ref<MenuAnimation> _menuAnimation;
};
} // namespace Loomwork::UI::MenuSystem
