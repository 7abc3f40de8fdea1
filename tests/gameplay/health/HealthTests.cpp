/*
 * Checks the arithmetic of health and the exact order of the notices it sends. Events and a
 * listener component write into one journal, so a single comparison covers which notices came,
 * with what values and in what order. Tests that look at one action clear the journal just before
 * it. The order differs by action: for damage the event comes before the listener, while for
 * death, healing and revival the listener comes first.
 */
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/health/Health.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Loomwork::Gameplay;

namespace
{
// Records listener calls into the shared journal.
struct JournalListener : Engine::Component, IHealthListener
{
    // Must be set before the first notice arrives, as the hooks use it without a null check.
    std::vector<std::string>* journal = nullptr;
    void OnDamage(const DamageData& d) override
    {
        journal->push_back("listener.Damage " + std::to_string(d.DamageAmount()));
    }
    void OnDie(const DamageData&) override { journal->push_back("listener.Die"); }
    void OnRevive() override { journal->push_back("listener.Revive"); }
    void OnHeal(int a) override { journal->push_back("listener.Heal " + std::to_string(a)); }
};

class HealthTest : public testing::Test
{
protected:
    Engine::Runtime runtime;
    std::vector<std::string> journal;
    Engine::Scene& scene = runtime.Scenes().CreateScene("S");

    Health& Make(int init = 100, int max = 100)
    {
        Engine::SceneObject& o = scene.CreateObject("H");
        o.SetActive(false); // fields are set before creation, as a scene file does
        Health& h = o.AddComponent<Health>();
        h.initHealth = init;
        h.maxHealth = max;
        // The listener sits on a child object, so its entries also show that the health reaches
        // listeners below its own object. It is added before activation, so it is in place when
        // the health is created.
        o.CreateChild("Child").AddComponent<JournalListener>().journal = &journal;
        h.OnHealthChanged.Subscribe([this](int v)
                                    { journal.push_back("HealthChanged " + std::to_string(v)); });
        h.OnIsAliveChanged.Subscribe([this](bool v) { journal.push_back(v ? "Alive" : "Dead"); });
        h.OnDamage.Subscribe([this](const DamageData&) { journal.push_back("event.Damage"); });
        h.OnDie.Subscribe([this](const DamageData&) { journal.push_back("event.Die"); });
        h.OnRevive.Subscribe([this] { journal.push_back("event.Revive"); });
        h.OnHeal.Subscribe([this](int a) { journal.push_back("event.Heal " + std::to_string(a)); });
        o.SetActive(true);
        return h;
    }
};

using Journal = std::vector<std::string>;
} // namespace

// Covers single hits on a fresh health, where the result is true only if the target survives. A
// hit of 0 still sends damage notices but no health change. A negative hit adds health and is not
// held to the maximum: 50 - (-80) = 130 with a maximum of 100. Starting at 0 counts as alive until
// the first hit, which then kills without a health change.
TEST_F(HealthTest, DamageCases)
{
    const struct
    {
        int init, hit;
        bool result;
        int after;
        Journal expected;
    } cases[] = {
        {100, 30, true, 70, {"HealthChanged 70", "event.Damage", "listener.Damage 30"}},
        {100, 150, false, 0, {"HealthChanged 0", "Dead", "listener.Die", "event.Die"}},
        {100, 0, true, 100, {"event.Damage", "listener.Damage 0"}},
        {50, -80, true, 130, {"HealthChanged 130", "event.Damage", "listener.Damage -80"}},
        {0, 5, false, 0, {"Dead", "listener.Die", "event.Die"}},
        // Sums beyond 32 bits: the result is clamped, never wrapped round.
        {100,
         INT_MIN,
         true,
         INT_MAX,
         {"HealthChanged 2147483647", "event.Damage", "listener.Damage -2147483648"}},
        {-5, INT_MAX, false, 0, {"HealthChanged 0", "Dead", "listener.Die", "event.Die"}},
    };
    for (const auto& c : cases)
    {
        // Cleared before Make, not after it, so a notice sent during creation would also fail the
        // comparison.
        journal.clear();
        Health& h = Make(c.init);
        EXPECT_TRUE(h.IsAlive());
        EXPECT_EQ(h.Damage(DamageData(c.hit)), c.result) << c.init << " " << c.hit;
        EXPECT_EQ(h.CurrentHealth(), c.after);
        EXPECT_EQ(journal, c.expected) << c.init << " " << c.hit;
    }
}

// Death is final for damage and healing: both return false and send nothing. Only Revive leads
// back.
TEST_F(HealthTest, DeadHealthRefusesDamageAndHealAndReviveAlwaysRestoresTheMaximum)
{
    Health& h = Make();
    h.Damage(DamageData(100));
    journal.clear();
    EXPECT_FALSE(h.Damage(DamageData(1)));
    EXPECT_FALSE(h.Heal(10));
    EXPECT_TRUE(journal.empty());
    h.Revive();
    EXPECT_EQ(journal, (Journal{"HealthChanged 100", "Alive", "listener.Revive", "event.Revive"}));
    journal.clear();
    h.Revive(); // full and alive: only the revive notices
    EXPECT_EQ(journal, (Journal{"listener.Revive", "event.Revive"}));
}

TEST_F(HealthTest, HealClampsButReportsTheRequestedAmount)
{
    Health& h = Make(90, 100);
    // 90 + 30 = 120 is cut to 100, yet the notices carry the 30 asked for, not the 10 gained.
    EXPECT_TRUE(h.Heal(30));
    EXPECT_EQ(h.CurrentHealth(), 100);
    EXPECT_EQ(journal, (Journal{"HealthChanged 100", "listener.Heal 30", "event.Heal 30"}));
    journal.clear();
    EXPECT_TRUE(h.Heal(-200)); // reaching 0 this way marks death with no death notice
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(journal, (Journal{"HealthChanged 0", "Dead", "listener.Heal -200", "event.Heal -200"}));
}

// The sums leave the int range: 90 + INT_MAX must stop at the maximum and -5 + INT_MIN at 0. Heal
// returns true even when it leaves the health dead.
TEST_F(HealthTest, HealsBeyondThirtyTwoBitsClampInsteadOfWrapping)
{
    const struct
    {
        int init, max, heal, after;
        bool alive;
    } cases[] = {
        {90, 100, INT_MAX, 100, true},
        {90, INT_MAX, INT_MAX, INT_MAX, true},
        {-5, 100, INT_MIN, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heal);
        Health& h = Make(c.init, c.max);
        EXPECT_TRUE(h.Heal(c.heal));
        EXPECT_EQ(h.CurrentHealth(), c.after);
        EXPECT_EQ(h.IsAlive(), c.alive);
    }
}

TEST_F(HealthTest, SetMaxHealthLeavesTheCurrentValue)
{
    Health& h = Make(80, 100);
    h.SetMaxHealth(50);
    EXPECT_EQ(h.CurrentHealth(), 80);
    // 80 / 50 = 1.6: the ratio can exceed 1 after the maximum is lowered, so callers can't assume
    // a 0 to 1 range.
    EXPECT_FLOAT_EQ(h.GetHealthRatio(), 1.6f);
}

TEST_F(HealthTest, NegativeMaximumDoesNotBreakHeal)
{
    Health& h = Make(10, -5);
    EXPECT_TRUE(h.Heal(3));
    // 10 + 3 is limited by a maximum of -5, which lies below the floor of 0; the floor wins.
    EXPECT_EQ(h.CurrentHealth(), 0);
}

TEST_F(HealthTest, SourceReadsNullOnceItIsDestroyed)
{
    Engine::SceneObject& shooter = scene.CreateObject("Shooter");
    DamageData d(5, &shooter.GetTransform(), {1, 2, 3});
    EXPECT_EQ(d.Source(), &shooter.GetTransform());
    Engine::Destroy(shooter);
    runtime.StepFrame();
    EXPECT_EQ(d.Source(), nullptr);
    // The hit point is held as a value, so it outlives the source object.
    EXPECT_EQ(d.DamagePoint(), Engine::Vector3(1, 2, 3));
}
