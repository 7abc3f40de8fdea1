/*
 * Checks that a cannon's barrel swings towards the nearest living enemy ahead of it while the
 * muzzle, which sets the line of fire, keeps pointing straight down the lane. The fixture clones
 * the real cannon template beside an enemy manager, and the tests place motionless enemies, step
 * time and measure the barrel's heading.
 */
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "battle/look/CannonLook.h"
#include "tests/battle/BattleFixture.h"

#include <cmath>

using Engine::Vector3;
using Kestrune::World::CannonLook;

namespace
{
// The middle cannon of the arena with enemies made by hand (standing still).
class CannonLookTest : public BattleTesting::BattleTest
{
protected:
    CannonLookTest()
    {
        Make("Managers", [](Engine::SceneObject& o) { o.AddComponent<Kestrune::World::EnemyManager>(); });
        cannon = LoadTemplate("templates/battle/cannons/AutoCannon.json")
                     .Clone({0, 0, 3.95f}, Engine::Quaternion::Identity());
        look = cannon->GetComponent<CannonLook>();
        muzzle = &cannon->Find("Muzzle")->GetTransform();
    }
    BattleTesting::EnemyParts Enemy(const std::string& name, const Vector3& at)
    {
        return MakeEnemy(name, {.speed = 0.0f, .position = at});
    }
    // Where the barrel points, degrees from straight ahead (positive: towards +x).
    float BarrelHeading() const
    {
        const Vector3 f = look->barrel->Forward();
        // The factor is 180 / pi. Taking x before z makes straight ahead, +z, read as 0.
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    Engine::SceneObject* cannon = nullptr;
    CannonLook* look = nullptr;
    Engine::Transform* muzzle = nullptr;
};
} // namespace

TEST_F(CannonLookTest, TheBarrelTurnsTowardsTheNearestEnemyAheadWithinItsLimit)
{
    ASSERT_TRUE(look && look->barrel);
    StepSeconds(0.5f);
    EXPECT_NEAR(BarrelHeading(), 0.0f, 0.01f) << "no enemy: straight ahead";

    // The cannon stands at z = 3.95. The first enemy is 0.5 across and 6 ahead, about 4.8 degrees.
    // The second is 8 across and 2 ahead, about -76 degrees, and is held at the limit of -25.
    const struct
    {
        const char* what;
        Vector3 at;
        float heading;
    } cases[] = {
        {"slightly right", {0.5f, 0, 9.95f}, std::atan2(0.5f, 6.0f) * 57.29578f},
        {"far to the left", {-8.0f, 0, 5.95f}, -25.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The one behind is about 4.2 away, nearer than either target, so it would win if distance
        // alone decided.
        BattleTesting::EnemyParts enemy = Enemy(c.what, c.at);
        // Behind the cannon does not count, nor a farther one.
        Enemy("behind", {3, 0, 1});
        Enemy("farther", {-2, 0, 20});
        StepSeconds(1.0f);
        EXPECT_NEAR(BarrelHeading(), c.heading, 0.5f);
        EXPECT_NEAR(muzzle->Forward().x, 0.0f, 1e-5f) << "shots still fly straight down the lane";
        // All three go before the next case, or the old target could still be the nearest one
        // ahead.
        Engine::Destroy(enemy.Object());
        Engine::Destroy(*scene.Find("behind"));
        Engine::Destroy(*scene.Find("farther"));
        Step();
    }
}

TEST_F(CannonLookTest, TheTurnIsGradualAndADeadEnemyIsNotAimedAt)
{
    // 4 across and 4 ahead is 45 degrees, past the limit, so the barrel settles at 25.
    BattleTesting::EnemyParts enemy = Enemy("right", {4, 0, 7.95f});
    Step();
    EXPECT_GT(BarrelHeading(), 0.0f);
    EXPECT_LE(BarrelHeading(), look->turnSpeed / 60.0f + 0.01f) << "one frame's turn at most";
    StepSeconds(1.0f);
    EXPECT_NEAR(BarrelHeading(), 25.0f, 0.5f);
    enemy.health->Damage({1e6f, nullptr});
    StepSeconds(1.0f);
    EXPECT_NEAR(BarrelHeading(), 0.0f, 0.01f) << "back to straight ahead";
}
