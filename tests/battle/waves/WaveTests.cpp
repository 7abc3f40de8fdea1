/*
 * Follows waves from spawn to completion, mostly by comparing the journal that the fixture fills
 * from the manager's events. Tests create the managers with a list of wave files, spawn directly
 * or by starting the game, then kill enemies and look at the journal, the log, the wallet or the
 * game state. Several clear the journal first, so that entries from earlier spawns do not enter
 * the comparison.
 */
#include "battle/enemies/EnemyManager.h"
#include "battle/enemies/LevelManager.h"
#include "battle/health/Health.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "core/GameManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Transform.h"
#include "modules/wallets/Wallet.h"
#include "tests/battle/waves/WaveFixture.h"

#include <fmt/format.h>

using Kestrune::Core::DamageData;
using Kestrune::Core::Health;
using Kestrune::World::Enemy;
using Kestrune::World::EnemyManager;
using Kestrune::World::Wave;
using Kestrune::World::WaveManager;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;
using Journal = std::vector<std::string>;
using BattleTesting::WaveTest;

namespace
{
// Keeps the order of the list, which the comparisons depend on, and gives a placeholder for a
// reference that is no longer valid instead of dereferencing it.
std::vector<std::string> Names(const std::vector<Engine::Ref<Enemy>>& list)
{
    std::vector<std::string> names;
    for (const auto& e : list)
        names.push_back(e ? e->Owner().Name() : "(freed)");
    return names;
}
} // namespace

// Enemies are collected at the spawn, depth first and without the inactive foe. The wave then
// climbs to y = 0, and the colliders of the collected enemies must be on by the time it has
// arrived.
TEST_F(WaveTest, ACloneCollectsItsActiveEnemiesAndRisesWithCollidersOff)
{
    MakeManagers({"test/Mixed.json"}, {3, 5, 20});
    waves->SpawnNextWave();
    Wave* wave = waves->CurrentWave();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(Names(wave->enemiesInWave), (std::vector<std::string>{"Foe0", "Nested", "Last"}));
    EXPECT_EQ(Names(wave->AllAliveEnemies()), Names(wave->enemiesInWave));

    const Engine::Transform& t = wave->GetTransform();
    EXPECT_FLOAT_EQ(t.Position().y, -2.0f) << "a spawn point at y = 5 still rises from -2";
    EXPECT_FLOAT_EQ(t.Position().x, 3.0f);
    EXPECT_FLOAT_EQ(t.Position().z, 20.0f);
    auto collidersOn = [&]
    {
        int on = 0;
        for (const auto& e : wave->enemiesInWave)
            on += e->capsuleCollider->Enabled();
        return on;
    };
    EXPECT_EQ(collidersOn(), 0);
    // A quarter of a second leaves the wave part of the way up; the next 0.3 makes 0.55 seconds in
    // all, by which time the rise must be over.
    StepSeconds(0.25f);
    EXPECT_GT(t.Position().y, -2.0f);
    EXPECT_LT(t.Position().y, 0.0f);
    EXPECT_EQ(collidersOn(), 0);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(t.Position().y, 0.0f);
    EXPECT_EQ(collidersOn(), 3);
    Engine::SceneObject* asleep = wave->Owner().Find("Asleep");
    ASSERT_NE(asleep, nullptr);
    EXPECT_TRUE(asleep->GetComponent<Engine::CapsuleCollider>()->Enabled())
        << "an uncollected enemy is left alone";
}

TEST_F(WaveTest, AWaveIsDoneOnceAtTheDeathOfItsLastEnemyAfterTheReward)
{
    MakeManagers({"test/Wave2.json"});
    waves->SpawnNextWave();
    Wave& wave = *waves->CurrentWave();
    Wave::OnAnyWaveDone.Subscribe(
        [&](Wave& w) {
            journal.push_back(
                fmt::format("AnyWaveDone {} money {}", w.Owner().Name(), wallet.CurrentAmount()));
        });
    wave.OnWaveDone.Subscribe([&] { journal.push_back("WaveDone"); });
    journal.clear();

    Health& first = *wave.enemiesInWave[0]->Owner().GetComponent<Health>();
    first.Damage(DamageData(100, nullptr));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(wave.IsDone());
    EXPECT_FALSE(Logged("Wave done"));
    // Reviving and killing the first foe again pays its reward a second time: two deaths here and
    // one in KillAll give 3 x 4 = 12. The wave must still wait for the other foe, although a wave
    // of two has now seen two deaths.
    first.SetIsAlive(true);
    first.SetIsAlive(false); // a second death of a counted enemy does not count again
    EXPECT_EQ(wave.AllAliveEnemies().size(), 1u);

    KillAll(wave);
    // The manager (subscribed first) completes the wave inside the class-wide notice, before the wave's own
    // event; every death was paid before (the revived enemy's second death too).
    EXPECT_EQ(journal, (Journal{"Completed Wave2", "AnyWaveDone Wave2 money 12", "WaveDone"}));
    EXPECT_TRUE(wave.IsDone());
    EXPECT_EQ(log.Count("Wave done"), 1u);
    EXPECT_TRUE(log.Contains("Wave done", Engine::LogLevel::Info));
}

TEST_F(WaveTest, WavesWithoutActiveEnemiesAreNeverDone)
{
    MakeManagers({"test/Empty.json", "test/Sleepers.json"});
    for (int i = 0; i < 2; ++i)
    {
        waves->SpawnNextWave();
        Wave& wave = *waves->CurrentWave();
        EXPECT_TRUE(wave.AllAliveEnemies().empty());
        // Only the sleepers' wave has this child. Woken after the spawn, it is still not a
        // collected enemy, so its death must not finish the wave.
        if (Engine::SceneObject* asleep = wave.Owner().Find("Asleep"))
        {
            asleep->SetActive(true);
            asleep->GetComponent<Health>()->SetIsAlive(false);
        }
        StepSeconds(1.0f);
        EXPECT_FALSE(wave.IsDone());
    }
    EXPECT_FALSE(Logged("Wave done"));
}

TEST_F(WaveTest, TheStartSpawnsTheFirstWaveAndTheLastCompletionWins)
{
    MakeManagers({"test/Wave1.json", "test/Wave2.json", "test/Wave3.json"});
    EXPECT_EQ(waves->CurrentWaveIndex(), 0);
    EXPECT_EQ(waves->CurrentWave(), nullptr);
    game->StartGame();
    // The event carries the index of the wave being spawned, while CurrentWaveIndex has then moved
    // past it: 0 in the journal, 1 from the getter.
    EXPECT_EQ(journal, (Journal{"IndexChanged 0", "Started Wave1"}));
    EXPECT_EQ(waves->CurrentWaveIndex(), 1);

    journal.clear();
    KillAll(*waves->CurrentWave());
    EXPECT_EQ(journal, (Journal{"Completed Wave1"}));
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    EXPECT_EQ(waves->CurrentWaveIndex(), 1) << "the manager never spawns the next wave by itself";

    waves->SpawnNextWave();
    KillAll(*waves->CurrentWave());
    waves->SpawnNextWave();
    // All three waves are spawned and none is left, yet the game goes on until the last of them is
    // killed.
    EXPECT_EQ(waves->CurrentWaveIndex(), 3);
    EXPECT_FALSE(waves->HasNextWave());
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    journal.clear();
    KillAll(*waves->CurrentWave());
    EXPECT_EQ(journal, (Journal{"Completed Wave3"}));
    EXPECT_EQ(game->CurrentState(), GameState::Win);
    EXPECT_EQ(log.Count("WIn Game "), 1u);
    EXPECT_FALSE(Logged("No Waves Left"));
    // 1 + 2 + 3 foes at 4 each make 24.
    EXPECT_EQ(wallet.CurrentAmount(), 6 * 4);
}

TEST_F(WaveTest, AStartWithoutWavesWinsAtOnce)
{
    MakeManagers({});
    game->StartGame();
    EXPECT_EQ(game->CurrentState(), GameState::Win);
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("No Waves Left", Engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("WIn Game ", Engine::LogLevel::Info));
    // Other lines may be in the log too, so the two of interest are picked out to compare their
    // order.
    std::vector<std::string> battleLines;
    for (const auto& line : log.Lines())
        if (line.text == "No Waves Left" || line.text == "WIn Game ") battleLines.push_back(line.text);
    EXPECT_EQ(battleLines, (std::vector<std::string>{"No Waves Left", "WIn Game "}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(WaveTest, OnlyTheCurrentWaveCompletesAndOtherActionsSpawnNothing)
{
    MakeManagers({"test/Wave2.json", "test/Wave1.json", "test/Wave1.json"});
    game->StartGame();
    Wave& older = *waves->CurrentWave();
    // Leaves one of the two foes alive, so the wave can still be finished after it has stopped
    // being the current one.
    older.enemiesInWave[0]->Owner().GetComponent<Health>()->SetIsAlive(false);
    waves->SpawnNextWave(); // called early: the first wave is still fighting
    journal.clear();

    KillAll(older);
    EXPECT_TRUE(older.IsDone());
    EXPECT_TRUE(journal.empty()) << "a wave other than the current one completes nothing";

    // One of the three waves is still waiting, so an action that wrongly spawned would raise the
    // index above 2.
    for (auto action : {Loomwork::Core::GameAction::Pause, Loomwork::Core::GameAction::Save,
                        Loomwork::Core::GameAction::WinGame})
        Loomwork::Core::GameActionEvent::Trigger(action, false);
    EXPECT_EQ(waves->CurrentWaveIndex(), 2);
    KillAll(*waves->CurrentWave());
    EXPECT_EQ(journal, (Journal{"Completed Wave1"}));
}

TEST_F(WaveTest, SetUpFaultsStopTheSpawnWithAWarning)
{
    Serve("test/NoWave.json", R"({"root": {"name": "NoWave"}})");
    MakeManagers({"test/NoWave.json"});
    waves->SpawnNextWave();
    EXPECT_TRUE(log.Contains("has no Wave", Engine::LogLevel::Warning));
    EXPECT_EQ(waves->CurrentWaveIndex(), 0);
    EXPECT_TRUE(journal.empty());

    // The failed spawn left the index at 0, so there is still a wave to spawn and this call gets
    // as far as the missing spawn point.
    waves->spawnPoint.Reset();
    waves->SpawnNextWave();
    EXPECT_TRUE(log.Contains("no spawn point", Engine::LogLevel::Warning));
}
