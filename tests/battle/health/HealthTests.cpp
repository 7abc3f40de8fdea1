/*
 * Pins down the arithmetic of Health and the exact order in which it tells others about a change.
 * Each change goes out on two channels, events for subscribers and broadcasts to the object and
 * its children, and both write to one journal that the tests compare line by line. Damage, direct
 * writes to the health and writes to the alive flag are tested separately, since they differ in
 * what they announce. Every health made adds its lines to the same journal, so tests clear it
 * before the action they measure.
 */
#include "battle/health/Health.h"
#include "tests/battle/BattleFixture.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

using Kestrune::Core::DamageData;
using Kestrune::Core::DamageResult;
using Kestrune::Core::Health;
using Journal = std::vector<std::string>;

namespace
{
// A health on "H" whose events and broadcasts (received on H and its child "Child") all go to one
// journal, so the order across both channels is visible.
class BattleHealthTest : public BattleTesting::BattleTest
{
protected:
    Health& MakeHealth(float init, float max = 100.0f)
    {
        // The values are set inside the callback, before Make returns, and the health takes them
        // as its starting state. The recorders are attached there too, while the event
        // subscriptions follow once the object exists.
        Health* made = nullptr;
        Make("H",
             [&](Engine::SceneObject& o)
             {
                 made = &o.AddComponent<Health>();
                 made->initHealth = init;
                 made->maxHealth = max;
                 o.AddComponent<BattleTesting::MessageRecorder>(journal);
                 o.CreateChild("Child").AddComponent<BattleTesting::MessageRecorder>(journal);
             });
        Health& h = *made;
        h.OnHealthChanged.Subscribe([this](float v)
                                    { journal.push_back(fmt::format("event.Changed {:g}", v)); });
        h.OnDie.Subscribe([this] { journal.push_back("event.Die"); });
        h.OnDamage.Subscribe(
            [this](const DamageResult& r) {
                journal.push_back(
                    fmt::format("event.Damage {:g}{}", r.ActualDamage, r.IsDead ? " dead" : ""));
            });
        return h;
    }
};
} // namespace

// For one kind of news the event comes first, then the broadcast on the object, then on its child.
// Across kinds the order is change, death, damage, so when a listener hears of the damage the
// health already holds its new value and a death has been told.
TEST_F(BattleHealthTest, HitsTakeTheSmallerOfHealthAndAmountAndTellInOrder)
{
    const struct
    {
        float health, hit;
        // The actual damage is the smaller of health and hit: 20 health and a hit of 30 give 20.
        // For healing, that is the amount asked for, even when the maximum cuts it short: 50
        // health and a hit of -80 report -80, although the health rises by just 50 to 100.
        float after, actual;
        bool dead;
        Journal expected;
    } cases[] = {
        {100,
         30,
         70,
         30,
         false,
         {"event.Changed 70", "H.OnHealthChanged 70", "Child.OnHealthChanged 70", "event.Damage 30",
          "H.OnDamage", "Child.OnDamage"}},
        // Lethal: change, then death, then the damage that reports it.
        {20,
         30,
         0,
         20,
         true,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie", "event.Damage 20 dead", "H.OnDamage", "Child.OnDamage"}},
        {100,
         100,
         0,
         100,
         true,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie", "event.Damage 100 dead", "H.OnDamage", "Child.OnDamage"}},
        // Below the change threshold: no change is told, the hit still is.
        {100, 0.05f, 100, 0.05f, false, {"event.Damage 0.05", "H.OnDamage", "Child.OnDamage"}},
        // 0.05 left: the write to 0 is closer than the threshold, but a lethal write always applies.
        {0.05f,
         10,
         0,
         0.05f,
         true,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie", "event.Damage 0.05 dead", "H.OnDamage", "Child.OnDamage"}},
        // A negative hit heals, up to the maximum, and reports a negative actual damage.
        {50,
         -30,
         80,
         -30,
         false,
         {"event.Changed 80", "H.OnHealthChanged 80", "Child.OnHealthChanged 80", "event.Damage -30",
          "H.OnDamage", "Child.OnDamage"}},
        {50,
         -80,
         100,
         -80,
         false,
         {"event.Changed 100", "H.OnHealthChanged 100", "Child.OnHealthChanged 100", "event.Damage -80",
          "H.OnDamage", "Child.OnDamage"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("health {:g}, hit {:g}", c.health, c.hit));
        journal.clear();
        Health& h = MakeHealth(c.health);
        // The health's own transform serves as the source, simply to have a known pointer that
        // must come back unchanged in the result.
        const DamageResult r = h.Damage(DamageData(c.hit, &h.GetTransform()));
        EXPECT_FLOAT_EQ(h.CurrentHealth(), c.after);
        EXPECT_EQ(h.IsAlive(), !c.dead);
        EXPECT_EQ(r.IsDead, c.dead);
        EXPECT_FALSE(r.Damaged);
        EXPECT_FLOAT_EQ(r.ActualDamage, c.actual);
        EXPECT_FLOAT_EQ(r.DamageData.DamageAmount, c.hit);
        EXPECT_EQ(r.DamageData.DamageSource.Get(), &h.GetTransform());
        EXPECT_EQ(journal, c.expected);
    }
}

// Both refusals return an actual damage of 0 and raise nothing, but they can be told apart: the
// dead one answers with IsDead, the invincible one does not. The amount asked for is still handed
// back in the result.
TEST_F(BattleHealthTest, DeadAndInvincibleHealthsRefuseHitsSilently)
{
    Health& dead = MakeHealth(0);
    journal.clear();
    DamageResult r = dead.Damage(DamageData(10, nullptr));
    EXPECT_TRUE(r.IsDead);
    EXPECT_FLOAT_EQ(r.ActualDamage, 0.0f);
    EXPECT_FLOAT_EQ(r.DamageData.DamageAmount, 10.0f);
    EXPECT_TRUE(journal.empty());

    Health& shielded = MakeHealth(100);
    shielded.SetIsInvincible(true);
    journal.clear();
    r = shielded.Damage(DamageData(500, nullptr));
    EXPECT_FALSE(r.IsDead);
    EXPECT_FALSE(r.Damaged);
    EXPECT_FLOAT_EQ(r.ActualDamage, 0.0f);
    EXPECT_FLOAT_EQ(shielded.CurrentHealth(), 100.0f);
    EXPECT_TRUE(journal.empty());

    shielded.SetIsInvincible(false);
    // Invincibility is a switch and leaves no trace: once it is off, the full 40 lands.
    EXPECT_FLOAT_EQ(shielded.Damage(DamageData(40, nullptr)).ActualDamage, 40.0f);
}

TEST_F(BattleHealthTest, WritesBelowTheThresholdAreIgnoredAndOthersAreClamped)
{
    // Steps are exact in binary, so the threshold comparison is not blurred by rounding.
    const struct
    {
        // A step of 0.0625 is ignored and one of 0.125 is applied, so the threshold lies between
        // them. It compares the current health with the value asked for, before clamping. That is
        // why writing -20 to a health of 0 announces a change to 0, while -0.0625 does not. Since
        // that health is already dead, no second death follows.
        float start, write;
        float stored;
        bool alive;
        Journal expected;
    } cases[] = {
        {100, 99.9375f, 100, true, {}},
        {100, 100.0625f, 100, true, {}},
        {100,
         99.875f,
         99.875f,
         true,
         {"event.Changed 99.875", "H.OnHealthChanged 99.875", "Child.OnHealthChanged 99.875"}},
        // The threshold reads the value asked for: 150 is far from 100, so the clamped 100 is told.
        {100, 150, 100, true, {"event.Changed 100", "H.OnHealthChanged 100", "Child.OnHealthChanged 100"}},
        {100,
         -5,
         0,
         false,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie"}},
        // A write to 0 from closer than the threshold kills all the same; one from 0 to 0 stays ignored.
        {0.0625f,
         0,
         0,
         false,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie"}},
        {0.0625f,
         -0.03125f,
         0,
         false,
         {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0", "event.Die", "H.OnDie",
          "Child.OnDie"}},
        {0, -0.0625f, 0, false, {}},
        // Back from the dead silently: only the change is told.
        {0, 50, 50, true, {"event.Changed 50", "H.OnHealthChanged 50", "Child.OnHealthChanged 50"}},
        {0, -20, 0, false, {"event.Changed 0", "H.OnHealthChanged 0", "Child.OnHealthChanged 0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("{:g} -> {:g}", c.start, c.write));
        journal.clear();
        Health& h = MakeHealth(c.start);
        // Cleared again after the health is made, so the journal holds nothing but the effect of
        // the write.
        journal.clear();
        h.SetCurrentHealth(c.write);
        EXPECT_FLOAT_EQ(h.CurrentHealth(), c.stored);
        EXPECT_EQ(h.IsAlive(), c.alive);
        EXPECT_EQ(journal, c.expected);
    }
}

// A start above the maximum is cut to it, 150 to 100, but a negative start is kept: -20 stays -20.
// Both 0 and -20 begin dead with no death announced, so listeners cannot count on a death message
// for a health that starts this way.
TEST_F(BattleHealthTest, CreationBoundsOnlyFromAboveAndRaisesNothing)
{
    const struct
    {
        float init, max;
        float health;
        bool alive;
    } cases[] = {
        {100, 100, 100, true}, {150, 100, 100, true},  {40, 100, 40, true},
        {0, 100, 0, false},    {-20, 100, -20, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("init {:g}, max {:g}", c.init, c.max));
        journal.clear();
        Health& h = MakeHealth(c.init, c.max);
        EXPECT_FLOAT_EQ(h.CurrentHealth(), c.health);
        EXPECT_EQ(h.IsAlive(), c.alive);
        EXPECT_TRUE(journal.empty());
    }
}

// Being alive is a flag of its own and does not follow from the health value. Here the health is
// dead at 60 and refuses hits, and the second write of false is silent because nothing changes.
// Setting the flag back raises nothing, and the next hit continues from the old value: 60 - 10 =
// 50.
TEST_F(BattleHealthTest, WritingAliveFalseDiesOnceWithTheHealthUntouched)
{
    Health& h = MakeHealth(60);
    journal.clear();
    h.SetIsAlive(false);
    h.SetIsAlive(false);
    EXPECT_EQ(journal, (Journal{"event.Die", "H.OnDie", "Child.OnDie"}));
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 60.0f);
    EXPECT_TRUE(h.Damage(DamageData(10, nullptr)).IsDead);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 60.0f);

    journal.clear();
    h.SetIsAlive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(h.Damage(DamageData(10, nullptr)).ActualDamage, 10.0f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 50.0f);
}

// Three places could record, and only the active child does: the parent lies above the health, and
// the inactive child is skipped. The health's own object has no recorder, so the two expected
// lines both come from the active child.
TEST_F(BattleHealthTest, BroadcastsReachOnlyTheActiveObjectsAtAndBelowTheHealth)
{
    Engine::SceneObject& parent = Make("Parent", [&](Engine::SceneObject& o)
                                       { o.AddComponent<BattleTesting::MessageRecorder>(journal); });
    Health* h = nullptr;
    Make(
        "H",
        [&](Engine::SceneObject& o)
        {
            h = &o.AddComponent<Health>();
            o.CreateChild("Awake").AddComponent<BattleTesting::MessageRecorder>(journal);
            Engine::SceneObject& asleep = o.CreateChild("Asleep");
            asleep.AddComponent<BattleTesting::MessageRecorder>(journal);
            asleep.SetActive(false);
        },
        &parent);
    journal.clear();
    h->Damage(DamageData(25, nullptr));
    EXPECT_EQ(journal, (Journal{"Awake.OnHealthChanged 75", "Awake.OnDamage"}));
}

TEST_F(BattleHealthTest, ADeathListenerThatHitsAgainIsRefused)
{
    Health& h = MakeHealth(10);
    DamageResult inner;
    // The listener runs inside the outer call, before that returns. The health must already count
    // as dead at this moment; otherwise the inner hit would land, announce another death and call
    // the listener again without end.
    h.OnDie.Subscribe([&] { inner = h.Damage(DamageData(5, nullptr)); });
    const DamageResult outer = h.Damage(DamageData(50, nullptr));
    EXPECT_TRUE(outer.IsDead);
    EXPECT_TRUE(inner.IsDead);
    EXPECT_FLOAT_EQ(inner.ActualDamage, 0.0f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 0.0f);
}

// Comparisons with a NaN are false, so range checks alone would not stop one. Both ways of writing
// have to refuse it, leaving the health at 70 with a warning and no message.
TEST_F(BattleHealthTest, RatioAndNotANumber)
{
    Health& h = MakeHealth(100);
    h.Damage(DamageData(30, nullptr));
    EXPECT_FLOAT_EQ(h.GetRatio(), 0.7f);

    journal.clear();
    h.SetCurrentHealth(std::numeric_limits<float>::quiet_NaN());
    const DamageResult r = h.Damage(DamageData(std::numeric_limits<float>::quiet_NaN(), nullptr));
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 70.0f);
    EXPECT_FLOAT_EQ(r.ActualDamage, 0.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("NaN", Engine::LogLevel::Warning));

    Health& empty = MakeHealth(0, 0);
    // A maximum of 0 makes the ratio 0 / 0, which is NaN in floating point, so code that draws the
    // ratio has to be ready for that value.
    EXPECT_TRUE(std::isnan(empty.GetRatio()));
}
