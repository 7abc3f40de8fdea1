/*
 * Keeps the list of enemies, pays for kills and passes the game state on. Enemies add themselves
 * through RegisterEnemy when they are enabled. While enabled itself, the manager listens to the
 * class-wide death event, which leads to the popup and the wallet, and to game state changes,
 * which start or stop the whole list.
 */
#include "battle/enemies/EnemyManager.h"

#include "battle/enemies/Enemy.h"
#include "core/GameStateEvent.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/effects/FloatingNumbers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "modules/wallets/Wallet.h"
#include "ui/displays/RewardFlight.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<EnemyManager>("EnemyManager")
                              .Field("rewardPopup", &EnemyManager::rewardPopup)
                              .Field("moneyWallet", &EnemyManager::moneyWallet);
} // namespace

using Loomwork::Core::GameState;

void EnemyManager::OnCreate()
{
    s_instance = this;
}

void EnemyManager::OnEnable()
{
    Loomwork::Core::GameStateEvent::AddListener(this);
    // The event is static and outlives this component, and the lambda captures this, so OnDisable
    // must unsubscribe.
    _dieSubscription = Enemy::OnAnyEnemyDie.Subscribe([this](Enemy& enemy) { OnEnemyDie(enemy); });
}

void EnemyManager::OnDisable()
{
    Loomwork::Core::GameStateEvent::RemoveListener(this);
    Enemy::OnAnyEnemyDie.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
}

void EnemyManager::RegisterEnemy(Enemy& enemy)
{
    // The insert tells whether the id was new; an enemy enabled a second time keeps its one entry
    // and its place.
    if (_registered.insert(enemy.InstanceId()).second) _allEnemies.emplace_back(&enemy);
}

void EnemyManager::OnEnemyDie(Enemy& enemy)
{
    if (rewardPopup.IsSet())
        Engine::Runtime::Current().Service<Engine::FloatingNumbers>().Spawn(
            rewardPopup, static_cast<float>(enemy.Reward()), enemy.GetTransform().Position());
    // The popup above does not depend on the wallet: without one the number still appears, but
    // nothing is paid.
    if (!moneyWallet) return;
    // Before the Add, so the money display holds its number until the coins land.
    Loomwork::Modules::WalletSystem::RewardFlight::Announce(*moneyWallet, enemy.Reward(),
                                                            enemy.GetTransform().Position());
    moneyWallet->Add(enemy.Reward());
}

void EnemyManager::OnGameStateChanged(GameState newState, GameState /*oldState*/)
{
    // States other than these three leave the enemies as they are.
    bool on;
    if (newState == GameState::Win || newState == GameState::Lose)
        on = false;
    else if (newState == GameState::InGame)
        on = true;
    else
        return;
    // Dead enemies are switched as well, but the health check in Enemy::OnFrame keeps them from
    // walking.
    for (const Engine::Ref<Enemy>& e : _allEnemies)
        if (Enemy* enemy = e.Get()) enemy->SetGameOn(on);
}
} // namespace Kestrune::World
