/*
 * Launches projectiles by hand from the pool, without a cannon, and follows each until something
 * in the lane ends it. There are two ways to end: a touch switches the projectile off and shows an
 * impact while the pool still counts it as spawned, whereas the shredder hands it back to the pool
 * with no impact. The last test ties these together by showing that the pool reuses projectiles
 * that switched themselves off. Step times are chosen from the speed, 10 units per second, and the
 * distance to the target.
 */
#include "battle/cannons/Projectile.h"
#include "battle/cannons/ProjectileShredder.h"
#include "battle/health/Health.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "tests/battle/cannons/CannonFixture.h"

using BattleTesting::CannonTest;
using Kestrune::Core::DamageResult;
using Kestrune::World::Projectile;

namespace
{
// Projectiles shot by hand down the middle lane (+z) at 10 units per second from z = 0.6.
class ProjectileTest : public CannonTest
{
protected:
    // The object stays the property of the pool, so the reference describes this shot only until
    // the pool hands the same copy out again.
    Projectile& Fire(int damage, float x = 0.0f)
    {
        Projectile* p = projectilePool->Spawn<Projectile>({x, 0.4f, 0.6f});
        p->Shoot({x, 0.4f, 0.6f}, {0, 0, 1}, 10.0f, damage);
        return *p;
    }
    // A trigger box across the lane at `z`.
    Engine::SceneObject& Volume(const std::string& name, float z, bool shredder)
    {
        return Make(name,
                    [&](Engine::SceneObject& o)
                    {
                        o.GetTransform().SetPosition({0, 0, z});
                        auto& box = o.AddComponent<Engine::BoxCollider>();
                        box.isTrigger = true;
                        box.size = {9, 4, 1};
                        if (shredder) o.AddComponent<Kestrune::World::ProjectileShredder>();
                    });
    }
    // Counts effects still on display, so it falls back to 0 once they end; a test has to read it
    // soon after the hit.
    std::size_t ImpactsShown() const { return impactPool->CountSpawned(); }
};
} // namespace

TEST_F(ProjectileTest, AHitDealsItsDamageAsAFloatFromTheProjectileThenVanishes)
{
    auto e = MakeEnemy("Target", {.health = 100, .speed = 0, .position = {0, 0, 5}});
    std::vector<DamageResult> hits;
    e.health->OnDamage.Subscribe([&](const DamageResult& r) { hits.push_back(r); });
    Projectile& p = Fire(30);
    // After 0.2 s the projectile is at z = 0.6 + 2 = 2.6, short of the enemy at 5. After 0.6 s in
    // total it would be at 6.6, so the hit must fall between the two checks.
    StepSeconds(0.2f);
    EXPECT_TRUE(hits.empty());
    StepSeconds(0.4f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].DamageData.DamageAmount, 30.0f);
    EXPECT_EQ(hits[0].DamageData.DamageSource.Get(), &p.GetTransform());
    EXPECT_FLOAT_EQ(e.health->CurrentHealth(), 70.0f);
    EXPECT_FALSE(p.Owner().ActiveSelf());
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(ImpactsShown(), 1u);
    EXPECT_TRUE(projectilePool->IsSpawned(p.Owner())) << "the projectile does not hand itself back";

    StepSeconds(1.0f);
    EXPECT_EQ(hits.size(), 1u) << "one projectile, one hit";
    EXPECT_EQ(ImpactsShown(), 0u) << "the impact effect ends on its own";
}

TEST_F(ProjectileTest, ATouchOfAnythingWithoutHealthStillEndsItWithAnImpact)
{
    // The box is 1 deep, so its near face is at z = 2.5; the flight of 0.4 s would reach 4.6 and
    // cannot miss it.
    Volume("Crate", 3, false);
    Projectile& p = Fire(10);
    StepSeconds(0.4f);
    EXPECT_FALSE(p.Owner().ActiveSelf());
    EXPECT_EQ(ImpactsShown(), 1u);
}

TEST_F(ProjectileTest, TheShredderTakesMissesBackWithoutAnImpact)
{
    Volume("Shredder", 4, true);
    Projectile& p = Fire(10);
    EXPECT_EQ(projectilePool->CountSpawned(), 1u);
    StepSeconds(0.5f);
    EXPECT_FALSE(projectilePool->IsSpawned(p.Owner()));
    EXPECT_EQ(projectilePool->CountSpawned(), 0u);
    EXPECT_EQ(ImpactsShown(), 0u);
    EXPECT_FALSE(log.Contains("ObjectPool", Engine::LogLevel::Warning));
}

TEST_F(ProjectileTest, AnEnemyInTheRisingWaveOrAlreadyDeadIsPassedThrough)
{
    auto rising = MakeEnemy("Rising", {.speed = 0, .position = {0, 0, 3}});
    rising.enemy->SetCollider(false);
    auto dead = MakeEnemy("Dead", {.speed = 0, .position = {0, 0, 5}});
    dead.health->SetIsAlive(false);
    auto behind = MakeEnemy("Behind", {.speed = 0, .position = {0, 0, 7}});
    Projectile& p = Fire(15);
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(rising.health->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(behind.health->CurrentHealth(), 85.0f);
    EXPECT_FALSE(p.Owner().ActiveSelf());
}

TEST_F(ProjectileTest, TwoEnemiesSideBySideTakeOneHit)
{
    auto left = MakeEnemy("Left", {.speed = 0, .position = {-0.2f, 0, 4}});
    auto right = MakeEnemy("Right", {.speed = 0, .position = {0.2f, 0, 4}});
    Fire(40);
    StepSeconds(0.6f);
    // Either enemy may be the one struck, so the sum is checked: 200 - 40 = 160. Hitting both
    // would leave 120.
    EXPECT_FLOAT_EQ(left.health->CurrentHealth() + right.health->CurrentHealth(), 160.0f);
}

TEST_F(ProjectileTest, ProjectilesInOneLaneDoNotStopEachOther)
{
    auto e = MakeEnemy("Target", {.speed = 0, .position = {0, 0, 6}});
    Fire(5);
    Step();
    // The first projectile is only 10 / 60 = 0.17 ahead. Both must arrive for the target to drop
    // from 100 to 90; if they ended each other on contact it would keep its health.
    Fire(5); // 1/60 s later: the two overlap in flight
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(e.health->CurrentHealth(), 90.0f);
}

TEST_F(ProjectileTest, ThePoolReclaimsProjectilesThatEndedThemselves)
{
    Volume("Crate", 2, false);
    // With 16 copies in the pool, the last 8 of 24 shots need copies that were used before. In
    // 0.25 s a shot would reach z = 3.1, past the box face at 1.5, so each one has ended before
    // the next is fired.
    for (int i = 0; i < 24; ++i)
    {
        Fire(1);
        StepSeconds(0.25f);
    }
    EXPECT_EQ(projectilePool->CountAll(), 16u)
        << "ended projectiles were spawned again instead of growing the pool";
    EXPECT_FALSE(log.Contains("ObjectPool", Engine::LogLevel::Warning));
}
