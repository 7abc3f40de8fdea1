/*
 * Guards the frame loop against heap allocation: twenty grunts and twenty projectiles run for half
 * a second to warm up, then the allocation count must not move during one further second.
 */
#include "battle/cannons/Projectile.h"
#include "battle/enemies/EnemyManager.h"
#include "engine/math/Quaternion.h"
#include "engine/pool/ObjectPool.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/AllocationCounter.h"

namespace
{
using BattleAllocationTest = BattleTesting::BattleTest;
} // namespace

TEST_F(BattleAllocationTest, WarmFramesOfWalkingAndFlyingAllocateNothing)
{
    Make("Managers", [](Engine::SceneObject& o) { o.AddComponent<Kestrune::World::EnemyManager>(); });
    Engine::ObjectPool* pool = nullptr;
    Make("Projectiles",
         [&](Engine::SceneObject& o)
         {
             pool = &o.AddComponent<Engine::ObjectPool>();
             pool->objectTemplate = LoadTemplate("templates/battle/effects/Projectile.json");
             // One slot for each of the twenty spawns below.
             pool->capacity = 20;
         });
    const Engine::Template grunt = LoadTemplate("templates/battle/enemies/Grunt.json");
    for (int i = 0; i < 20; ++i)
    {
        // Five lanes and four rows, both 2 apart: i = 7 gives lane 4 and row 2, so the grunt
        // starts at z 22 and its projectile at x 5, flying between the columns of grunts.
        const float lane = static_cast<float>(2 * (i % 5));
        const float row = static_cast<float>(2 * (i / 5));
        grunt.Clone({lane, 0, 20 + row}, Engine::Quaternion::Euler(0, 180, 0));
        const Engine::Vector3 muzzle{lane + 1, 0.4f, 0.6f + row};
        pool->Spawn<Kestrune::World::Projectile>(muzzle)->Shoot(muzzle, {0, 0, 1}, 10.0f, 10);
    }
    StepSeconds(0.5f); // health bars fill, states settle, the tree has been rebuilt

    const std::size_t before = Testing::AllocationCount();
    StepSeconds(1.0f);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}
