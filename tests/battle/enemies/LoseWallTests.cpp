/*
 * Checks what ends a level: an enemy touching the wall, or a direct call to the level manager. The
 * wall is a trigger that reports a loss, and the game manager decides whether the current state
 * allows it, so a result stands only when the game is being played. Tests therefore start the game
 * first and then move something into the wall. Both managers are created before the wall in the
 * fixture.
 */
#include "battle/enemies/LevelManager.h"
#include "battle/enemies/LoseWall.h"
#include "battle/health/Health.h"
#include "core/GameManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "tests/battle/BattleFixture.h"

using Kestrune::Core::LevelManager;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;

namespace
{
// A game manager, a level manager and a wall at z = 0 across the lanes.
class LoseWallTest : public BattleTesting::BattleTest
{
protected:
    LoseWallTest()
    {
        Make("Game",
             [&](Engine::SceneObject& o)
             {
                 game = &o.AddComponent<GameManager>();
                 level = &o.AddComponent<LevelManager>();
             });
        Make("Wall",
             [](Engine::SceneObject& o)
             {
                 auto& box = o.AddComponent<Engine::BoxCollider>();
                 box.isTrigger = true;
                 // The box spans x from -3.5 to 3.5 and, being 0.2 thick, z from -0.1 to 0.1. The
                 // enemies below are placed with these limits in mind.
                 box.size = {7, 2, 0.2f};
                 box.center = {0, 1, 0};
                 o.AddComponent<Kestrune::World::LoseWall>();
             });
    }

    // A moving sphere with the given tag that reaches the wall in a few physics steps.
    void SendIntoWall(const std::string& tag)
    {
        Make("Mover",
             [&](Engine::SceneObject& o)
             {
                 o.SetTag(tag);
                 o.GetTransform().SetPosition({0, 0.5f, 1});
                 o.AddComponent<Engine::Rigidbody>().velocity = {0, 0, -10};
                 o.AddComponent<Engine::SphereCollider>().radius = 0.2f;
             });
        // At 10 units per second the sphere covers 3 units, from z = 1 to -2. It has gone right
        // through the wall by the end, so a missing reaction is not a matter of time.
        StepSeconds(0.3f);
    }

    GameManager* game = nullptr;
    LevelManager* level = nullptr;
};
} // namespace

TEST_F(LoseWallTest, OnlyEnemiesReachingTheWallDuringPlayLoseTheGame)
{
    game->StartGame();
    SendIntoWall("Untagged");
    SendIntoWall("Projectile");
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    SendIntoWall("Enemy");
    EXPECT_EQ(game->CurrentState(), GameState::Lose);

    // Cleared so that the warning checked below can only come from the second enemy. The wall
    // still reports that enemy after the loss, and the game manager turns it down.
    log.Clear();
    SendIntoWall("Enemy");
    EXPECT_EQ(game->CurrentState(), GameState::Lose);
    EXPECT_TRUE(log.Contains("Can't Lose", Engine::LogLevel::Warning))
        << "the game manager refuses a second loss";
}

TEST_F(LoseWallTest, AWalkingEnemyLosesButADeadOneInTheWallDoesNot)
{
    game->StartGame();
    auto dead = MakeEnemy("Dead", {.position = {-1, 0, 0.6f}});
    dead.health->SetIsAlive(false);
    // The enemy dies in front of the wall and is then put inside it, so the trigger area holds it
    // while it is already dead.
    dead.Object().GetTransform().SetPosition({-1, 0, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(game->CurrentState(), GameState::InGame);

    MakeEnemy("Walker", {.speed = 3.0f, .position = {1, 0, 2}});
    // At 3 units per second the walker is at z = 2 - 1.2 = 0.8 here, still clear of the wall.
    // Another 0.4 s would bring it to -0.4, so it must have touched the wall by then.
    StepSeconds(0.4f);
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    StepSeconds(0.4f);
    EXPECT_EQ(game->CurrentState(), GameState::Lose);
}

// A win before the start is refused with a warning, and a loss after the win is refused as well:
// the first result of a game is final.
TEST_F(LoseWallTest, TheLevelManagerWinsAndLosesOnlyDuringPlay)
{
    level->WinGame();
    EXPECT_EQ(game->CurrentState(), GameState::PreGame);
    EXPECT_TRUE(log.Contains("Can't Win", Engine::LogLevel::Warning));
    game->StartGame();
    level->WinGame();
    EXPECT_EQ(game->CurrentState(), GameState::Win);
    level->LoseGame();
    EXPECT_EQ(game->CurrentState(), GameState::Win);
    EXPECT_EQ(LevelManager::Instance(), level);
}
