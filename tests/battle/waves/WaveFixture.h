#pragma once

#include "battle/enemies/EnemyManager.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "core/GameManager.h"
#include "modules/wallets/Wallet.h"
#include "tests/battle/BattleFixture.h"

#include <string>
#include <vector>

namespace BattleTesting
{
// Managers as a battle scene holds them (game, enemies, waves, level), with waves of 10-hit-point foes
// (reward 4) served as files: test/Wave1.json to test/Wave3.json hold 1 to 3 foes; test/Empty.json none;
// test/Sleepers.json one inactive foe; test/Mixed.json one foe, an inactive one, one nested in a group and
// a last one. The manager's events are written to the journal ("IndexChanged 0", "Started Wave1",
// "Completed Wave1").
class WaveTest : public BattleTest
{
protected:
    WaveTest();

    void MakeManagers(const std::vector<std::string>& wavePaths, Engine::Vector3 spawn = {0, 0, 20});
    // Kills every enemy still alive in the wave, in order.
    static void KillAll(Kestrune::World::Wave& wave);

    Loomwork::Modules::WalletSystem::Wallet wallet;
    Loomwork::Core::GameManager* game = nullptr;
    Kestrune::World::EnemyManager* enemies = nullptr;
    Kestrune::World::WaveManager* waves = nullptr;
};
} // namespace BattleTesting
