/*
 * Follows enemies from walking through hits to death and removal, together with the manager that
 * registers them and pays for kills. Enemies sign up with the manager when first enabled, so the
 * fixture creates it before any enemy. Death, whether by damage or by writing the alive flag,
 * drives the rest: animator parameters, materials, collider, reward and the timed sinking. Game
 * state changes switch walking on and off for all registered enemies. Results are read from the
 * animator's history, the wallet and the floating numbers on display.
 */
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Renderer.h"
#include "engine/effects/FloatingNumber.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Transform.h"
#include "modules/wallets/Wallet.h"
#include "tests/battle/BattleFixture.h"

#include <fmt/format.h>

using Kestrune::Core::DamageData;
using Kestrune::World::Enemy;
using Kestrune::World::EnemyManager;
using Loomwork::Core::GameState;
using Change = Engine::Animator::Change::Kind;

namespace
{
// A scene with an enemy manager paying into a wallet made here, with the repository's reward popup.
class EnemyTest : public BattleTesting::BattleTest
{
protected:
    EnemyTest()
    {
        Make("Managers",
             [&](Engine::SceneObject& o)
             {
                 manager = &o.AddComponent<EnemyManager>();
                 manager->rewardPopup = LoadTemplate("templates/battle/effects/RewardPopup.json");
                 manager->moneyWallet = &wallet;
             });
    }

    // Floating numbers showing now, as "value@x,z".
    std::vector<std::string> ShownNumbers()
    {
        // The search also returns numbers that are not showing, so these are filtered out. The
        // format drops trailing zeros: a reward of 7 at x = 2, z = 5 reads "7@2,5".
        std::vector<Engine::FloatingNumber*> all;
        runtime.Scenes().FindAll(all);
        std::vector<std::string> shown;
        for (const Engine::FloatingNumber* n : all)
            if (n->IsShowing())
                shown.push_back(fmt::format("{:g}@{:g},{:g}", n->Value(), n->GetTransform().Position().x,
                                            n->GetTransform().Position().z));
        return shown;
    }

    Loomwork::Modules::WalletSystem::Wallet wallet;
    EnemyManager* manager = nullptr;
};
} // namespace

// The enemy faces -z. One second at speed 2 takes it from z = 10 to 8, and half a second switched
// off leaves it there. One second at time scale 0.5 counts as half a second and adds one unit, to
// 7.
TEST_F(EnemyTest, WalksAlongItsForwardAxisOnlyWhileSwitchedOnAndAlive)
{
    auto e = MakeEnemy("Walker", {.speed = 2.0f, .position = {1, 0, 10}});
    StepSeconds(1.0f);
    const Engine::Vector3 walked = e.Object().GetTransform().Position();
    EXPECT_NEAR(walked.z, 8.0f, 1e-3f);
    EXPECT_NEAR(walked.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e.animator->GetFloat("Speed"), 1.0f) << "switched on before its first frame";

    e.enemy->SetGameOn(false);
    StepSeconds(0.5f);
    EXPECT_NEAR(e.Object().GetTransform().Position().z, 8.0f, 1e-3f);

    e.enemy->SetGameOn(true);
    runtime.Clock().SetTimeScale(0.5f);
    StepSeconds(1.0f);
    EXPECT_NEAR(e.Object().GetTransform().Position().z, 7.0f, 1e-3f) << "walking follows scaled time";

    // Full speed is restored first, so that standing still can be put down to death and not to
    // slowed time.
    runtime.Clock().SetTimeScale(1.0f);
    e.health->SetIsAlive(false);
    StepSeconds(1.0f);
    EXPECT_NEAR(e.Object().GetTransform().Position().z, 7.0f, 1e-3f) << "the dead do not walk";
}

// A hit that kills sets the death trigger in place of the damage trigger, not in addition to it.
// The edge lies at the full health of 100: 99.5 leaves 0.5 and counts as an ordinary hit, while
// exactly 100 kills. The animation number is written once, at death.
TEST_F(EnemyTest, HitsAndDeathSetTheirAnimatorParametersAndLooks)
{
    const struct
    {
        float hit;
        std::size_t damageTriggers, dieTriggers, animationCounts;
        bool dead;
    } cases[] = {
        {30, 1, 0, 0, false},
        {99.5f, 1, 0, 0, false},
        {100, 0, 1, 1, true},
        {500, 0, 1, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("hit {:g}", c.hit));
        auto e = MakeEnemy("Target");
        e.health->Damage(DamageData(c.hit, nullptr));
        EXPECT_EQ(e.animator->CountInHistory("Damage", Change::Trigger), c.damageTriggers);
        EXPECT_EQ(e.animator->CountInHistory("Die", Change::Trigger), c.dieTriggers);
        EXPECT_EQ(e.animator->CountInHistory("AnimationCount", Change::Integer), c.animationCounts);
        const int count = e.animator->GetInteger("AnimationCount");
        // The number is drawn at random on death and stays 0 otherwise, so a single case can only
        // check its range.
        EXPECT_TRUE(count == 0 || count == 1);
        EXPECT_EQ(e.renderer->SharedMaterial().name, c.dead ? "Dead" : "Alive");
        EXPECT_EQ(e.bodyRenderer->SharedMaterial().name, c.dead ? "BodyDead" : "");
        EXPECT_EQ(e.capsule->Enabled(), !c.dead);
    }
}

// Each round uses a fresh enemy, since one enemy draws only once per death. If both numbers are
// equally likely, 40 draws all agree with a chance of 2 in 2^40, so the test does not fail by bad
// luck in practice. The number is used as an array index and must be 0 or 1.
TEST_F(EnemyTest, BothDeathAnimationsAreDrawn)
{
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i)
    {
        auto e = MakeEnemy("Target");
        e.health->SetIsAlive(false);
        seen[e.animator->GetInteger("AnimationCount")] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(EnemyTest, AKillPaysItsRewardOnceWithAFloatingNumberAtTheEnemy)
{
    auto e = MakeEnemy("Target", {.reward = 7, .position = {2, 0, 5}});
    // The first 60 leaves 40 of 100 health and pays nothing; the second 60 is the kill and pays
    // the 7.
    e.health->Damage(DamageData(60, nullptr));
    EXPECT_EQ(wallet.CurrentAmount(), 0);
    e.health->Damage(DamageData(60, nullptr));
    EXPECT_EQ(wallet.CurrentAmount(), 7);
    EXPECT_EQ(ShownNumbers(), (std::vector<std::string>{"7@2,5"}));

    e.health->Damage(DamageData(60, nullptr));
    // Neither another hit nor a direct write of 0 may count as a second death, or the wallet would
    // reach 14 and another number would appear.
    e.health->SetCurrentHealth(0);
    EXPECT_EQ(wallet.CurrentAmount(), 7) << "the dead pay nothing more";
    EXPECT_EQ(ShownNumbers().size(), 1u);
}

// The steps add up in game time: at 1.9 s the body has not moved, at 2.5 s it is partly sunk, and
// at 3.1 s it is one unit down and inactive. The enemy is switched off before it dies, which shows
// that the removal does not depend on the walking switch.
TEST_F(EnemyTest, TheDeadSinkAndDisappearThreeSecondsLaterWaitingOutPauses)
{
    auto e = MakeEnemy("Target", {.position = {0, 0, 5}});
    e.enemy->SetGameOn(false);
    e.health->SetIsAlive(false);

    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(e.Object().GetTransform().Position().y, 0.0f);
    runtime.Clock().SetTimeScale(0.0f);
    // Longer than the whole removal takes, so a routine running on unscaled time would have
    // finished during this pause.
    StepSeconds(5.0f);
    EXPECT_TRUE(e.Object().ActiveSelf()) << "the routine waits while the game is paused";
    EXPECT_FLOAT_EQ(e.Object().GetTransform().Position().y, 0.0f);

    runtime.Clock().SetTimeScale(1.0f);
    StepSeconds(0.6f);
    const float sinking = e.Object().GetTransform().Position().y;
    EXPECT_LT(sinking, 0.0f);
    EXPECT_GT(sinking, -1.0f);
    EXPECT_TRUE(e.Object().ActiveSelf());

    StepSeconds(0.6f);
    EXPECT_FALSE(e.Object().ActiveSelf());
    EXPECT_NEAR(e.Object().GetTransform().Position().y, -1.0f, 1e-4f);
    ASSERT_EQ(manager->AllEnemies().size(), 1u);
    // Being inactive does not take an enemy off the list, so users of the list have to expect
    // entries that are dead and hidden.
    EXPECT_EQ(manager->AllEnemies()[0].Get(), e.enemy) << "it stays registered";
}

// One enemy is toggled through its object and the other through its component, because both ways
// enable the component again. A second registration would lengthen the list, and moving the entry
// to the end would change its order.
TEST_F(EnemyTest, EnemiesRegisterOnceInOrderOfFirstEnabling)
{
    auto a = MakeEnemy("A");
    auto b = MakeEnemy("B");
    a.Object().SetActive(false);
    a.Object().SetActive(true);
    b.enemy->SetEnabled(false);
    b.enemy->SetEnabled(true);
    ASSERT_EQ(manager->AllEnemies().size(), 2u);
    EXPECT_EQ(manager->AllEnemies()[0].Get(), a.enemy);
    EXPECT_EQ(manager->AllEnemies()[1].Get(), b.enemy);

    // Re-enabled, it still dies once per death.
    a.health->SetIsAlive(false);
    // If enabling again had subscribed the death handler a second time, there would be two
    // triggers here and a reward of 10 instead of 5.
    EXPECT_EQ(a.animator->CountInHistory("Die", Change::Trigger), 1u);
    EXPECT_EQ(wallet.CurrentAmount(), 5);
}

// Win and Lose switch enemies off and InGame switches them on. PreGame leaves them as they were,
// which is why it is tried from both starting values; None does not switch them on. Two enemies
// are used so that a change reaching just one of them fails.
TEST_F(EnemyTest, TheGameStateStartsAndStopsEveryEnemy)
{
    const struct
    {
        bool startOn;
        GameState state;
        bool on;
    } cases[] = {
        {true, GameState::Win, false},    {true, GameState::Lose, false},
        {false, GameState::InGame, true}, {false, GameState::PreGame, false},
        {true, GameState::PreGame, true}, {false, GameState::None, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("{} -> {}", c.startOn, Loomwork::Core::ToString(c.state)));
        auto a = MakeEnemy("A");
        auto b = MakeEnemy("B");
        Step();
        a.enemy->SetGameOn(c.startOn);
        b.enemy->SetGameOn(c.startOn);
        Loomwork::Core::GameStateEvent::Trigger(c.state, false);
        EXPECT_EQ(a.enemy->IsGameOn(), c.on);
        EXPECT_EQ(b.enemy->IsGameOn(), c.on);
        EXPECT_FLOAT_EQ(a.animator->GetFloat("Speed"), 1.0f) << "switching off leaves the speed parameter";
    }
}

TEST_F(EnemyTest, AnEnemyWithoutManagerOrHealthWarnsAndStillWorksAsFarAsItCan)
{
    // The fixture's manager has to be gone before the enemy is made, because an enemy looks for it
    // when it is enabled. Without one it warns, but its own death handling still runs.
    manager->Owner().SetActive(false);
    Engine::Destroy(manager->Owner());
    Step();
    auto e = MakeEnemy("Lonely");
    EXPECT_TRUE(log.Contains("no EnemyManager", Engine::LogLevel::Warning));
    e.health->SetIsAlive(false);
    EXPECT_EQ(e.animator->CountInHistory("Die", Change::Trigger), 1u);

    Make("NoHealth", [](Engine::SceneObject& o) { o.AddComponent<Enemy>(); });
    EXPECT_TRUE(log.Contains("has no Health", Engine::LogLevel::Warning));
    // There is no result to compare; an enemy without health just has to get through its frames.
    Step(3);
}
