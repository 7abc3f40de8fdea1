/*
 * Acts as a finger on the menus, one step per frame: it waits until the game state has held still,
 * finds the matching button in the open menu, pushes a pointer press at its centre and lifts it on
 * the next call. What it remembers between calls (manager, state, times) decides when a press is
 * due.
 */
#include "app/window/MenuPresser.h"

#include "app/GameHost.h"
#include "app/input/ScreenTargets.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/controls/ActionButton.h"
#include "ui/menus/Menu.h"

namespace Kestrune::App
{
namespace
{
using Loomwork::Core::GameState;
using Loomwork::UI::ActionButton;

// The menu that is open in `state` and the kind of button in it that plays on.
bool TryGetWantedButton(GameState state, const char*& menu, ActionButton::ActionButtonType& type)
{
    switch (state)
    {
    case GameState::PreGame:
        menu = "Start";
        type = ActionButton::ActionButtonType::StartGame;
        return true;
    case GameState::Win:
        menu = "Win";
        type = ActionButton::ActionButtonType::RestartGame;
        return true;
    case GameState::Lose:
        menu = "Lose";
        type = ActionButton::ActionButtonType::RestartGame;
        return true;
    default:
        return false;
    }
}
} // namespace

void MenuPresser::BeforeFrame(GameHost& host)
{
    Engine::Runtime& runtime = host.Runtime();
    Engine::Input& input = runtime.Service<Engine::Input>();
    const double now = runtime.Clock().UnscaledTime();
    // Handled before the other checks, so a press is lifted even if a scene starts loading or the
    // state changes in between.
    if (_fingerDown)
    {
        // The finger went down a frame ago: lifting it on the button is the click.
        input.PushPointerUp(_at);
        _fingerDown = false;
        _pressedAt = now;
        return;
    }
    const Loomwork::Core::GameManager* game = Loomwork::Core::GameManager::Instance();
    if (!game || runtime.Scenes().IsLoading())
    {
        // Forgetting the manager makes the next one seen count as new, so the settle time starts
        // over after a load.
        _manager = nullptr;
        return;
    }
    const int state = static_cast<int>(game->CurrentState());
    if (game != _manager || state != _state)
    {
        _manager = game;
        _state = state;
        _since = now;
        // A negative time means no press yet in this state, so the retry wait does not hold back
        // the first one.
        _pressedAt = -1.0;
        return;
    }
    const char* menuName = nullptr;
    ActionButton::ActionButtonType type{};
    if (!TryGetWantedButton(game->CurrentState(), menuName, type) || game->IsPaused()) return;
    // The retry wait counts from the lift: a state first seen at 10.0 s is pressed from 11.0 s,
    // and if that press is lifted at 11.1 s the next try comes from 14.1 s.
    if (now - _since < SettleSeconds || (_pressedAt >= 0.0 && now - _pressedAt < RetrySeconds)) return;

    _buttons.clear();
    runtime.Scenes().FindAll(_buttons);
    // The first button that passes takes the press; if none does, no time is recorded and the
    // search runs again next frame.
    for (const ActionButton* button : _buttons)
    {
        if (button->type != type || !button->Owner().ActiveInHierarchy()) continue;
        const auto* menu = button->Owner().GetComponentInParent<Loomwork::UI::MenuSystem::Menu>();
        const auto* rect = button->Owner().GetComponent<Engine::RectTransform>();
        if (!menu || !menu->IsOpen() || menu->MenuName() != menuName || !rect) continue;
        _at = ScreenTargets::RectCenter(*rect);
        input.PushPointerMove(_at);
        input.PushPointerDown(_at);
        _fingerDown = true;
        return;
    }
}
} // namespace Kestrune::App
