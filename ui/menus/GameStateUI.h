#pragma once

#include "core/IGameStateListener.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Loomwork::UI
{
namespace MenuSystem
{
class MenuManager;
}

// Lets the menus follow the game: on the state bus PreGame opens "Start", InGame closes "Start" and
// opens "Game", Win opens "Win", Lose opens "Lose"; on the action bus Pause opens "Pause" and UnPause
// closes it. The "Game" menu stays open under the win and lose menus. Listens to both buses while
// enabled.
//
// The menu manager is taken from MenuManager::Instance() before the first frame; an event that comes
// between enabling and the first frame takes the instance at that moment rather than being lost.
class GameStateUI : public Engine::Component,
                    public Core::IGameStateListener,
                    public Core::IGameActionListener
{
public:
    void OnGameStateChanged(Core::GameState newState, Core::GameState oldState) override;
    void OnGameAction(Core::GameAction action) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    MenuSystem::MenuManager* Menus();

    Engine::Ref<MenuSystem::MenuManager> _menuManager;
};
} // namespace Loomwork::UI
