/*
 * Turns game state and game action events into open and close requests on the menu manager, by
 * menu name. Listening starts in OnEnable and ends in OnDisable, so a disabled component leaves
 * the menus as they are. Both handlers get the manager through Menus() and drop the event when
 * there is none.
 */
#include "ui/menus/GameStateUI.h"

#include "core/GameStateEvent.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/menus/MenuManager.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<GameStateUI>("GameStateUI");
} // namespace

void GameStateUI::OnEnable()
{
    Core::GameStateEvent::AddListener(this);
    Core::GameActionEvent::AddListener(this);
}

void GameStateUI::OnDisable()
{
    Core::GameStateEvent::RemoveListener(this);
    Core::GameActionEvent::RemoveListener(this);
}

void GameStateUI::OnStart()
{
    _menuManager = MenuSystem::MenuManager::Instance();
}

MenuSystem::MenuManager* GameStateUI::Menus()
{
    // Looked up again whenever the reference is empty, so a manager freed or replaced since
    // OnStart does not leave the menus cut off.
    if (!_menuManager) _menuManager = MenuSystem::MenuManager::Instance();
    return _menuManager.Get();
}

void GameStateUI::OnGameStateChanged(Core::GameState newState, Core::GameState /*oldState*/)
{
    MenuSystem::MenuManager* menus = Menus();
    if (!menus) return;
    switch (newState)
    {
    case Core::GameState::PreGame:
        menus->TryOpen("Start");
        break;
    case Core::GameState::InGame:
        menus->TryClose("Start");
        // If "Game" is already open, this unforced request returns early.
        menus->TryOpen("Game");
        break;
    case Core::GameState::Win:
        menus->TryOpen("Win");
        break;
    case Core::GameState::Lose:
        menus->TryOpen("Lose");
        break;
    case Core::GameState::None:
        break;
    }
}

void GameStateUI::OnGameAction(Core::GameAction action)
{
    MenuSystem::MenuManager* menus = Menus();
    if (!menus) return;
    if (action == Core::GameAction::Pause)
        menus->TryOpen("Pause");
    else if (action == Core::GameAction::UnPause)
        menus->TryClose("Pause");
}
} // namespace Loomwork::UI
