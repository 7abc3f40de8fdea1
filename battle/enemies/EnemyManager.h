#pragma once

#include "core/IGameStateListener.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Loomwork::Modules::WalletSystem
{
class Wallet;
}

namespace Kestrune::World
{
class Enemy;

// The battle scene's enemy registry: pays each kill's reward into the money wallet (with a floating
// number at the enemy) and starts and stops every enemy with the game state (InGame on; Win, Lose off).
class EnemyManager : public Engine::Component, public Loomwork::Core::IGameStateListener
{
public:
    // The newest enemy manager; null once it is freed (it lives and dies with its scene).
    static EnemyManager* Instance() { return s_instance.Get(); }
    int ExecutionOrder() const override { return -30; }

    // Floating-number template showing a kill's reward; editor-set, may be unset.
    Engine::Template rewardPopup;
    // Where rewards go; editor-set.
    Loomwork::Modules::WalletSystem::Wallet* moneyWallet = nullptr;

    // Every enemy enabled in this scene, in order of first enabling, without duplicates. Nothing removes
    // an enemy; dead and inactive ones stay (entries read null once an enemy is freed).
    const std::vector<Engine::Ref<Enemy>>& AllEnemies() const { return _allEnemies; }
    // Appends unless already registered.
    void RegisterEnemy(Enemy& enemy);

    void OnGameStateChanged(Loomwork::Core::GameState newState, Loomwork::Core::GameState oldState) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnemyDie(Enemy& enemy);

    static inline Engine::Ref<EnemyManager> s_instance;
    std::vector<Engine::Ref<Enemy>> _allEnemies;
    // Instance ids of _allEnemies (never reused), so a registration is not a walk of the whole list.
    std::unordered_set<std::uint64_t> _registered;
    std::uint64_t _dieSubscription = 0;
};
} // namespace Kestrune::World
