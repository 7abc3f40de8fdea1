/*
 * Checks that an enemy walking into the lose wall shakes the view for a short time, and that the
 * view then returns to its exact place. The wall comes from its real template, and the shake is
 * measured on the transform of the virtual camera, not on the main camera. One test lets an enemy
 * arrive, the other sends the same walker without its enemy tag.
 */
#include "battle/enemies/EnemyManager.h"
#include "battle/look/WallShake.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/battle/BattleFixture.h"

using Engine::Vector3;
using Kestrune::World::WallShake;

namespace
{
// The lose wall of the arena, the main view's camera, and an enemy walking into the wall.
class WallShakeTest : public BattleTesting::BattleTest
{
protected:
    WallShakeTest()
    {
        Make("Managers", [](Engine::SceneObject& o) { o.AddComponent<Kestrune::World::EnemyManager>(); });
        Make("Main Camera",
             [](Engine::SceneObject& o)
             {
                 o.SetTag("MainCamera");
                 o.AddComponent<Engine::Camera>();
             });
        view = &Make("MainView",
                     [](Engine::SceneObject& o)
                     {
                         o.GetTransform().SetPosition(Rest);
                         o.AddComponent<Engine::VirtualCamera>();
                     })
                    .GetTransform();
        wall = LoadTemplate("templates/battle/LoseWall.json")
                   .Clone({0, 0, 4.25f}, Engine::Quaternion::Identity())
                   ->GetComponent<WallShake>();
    }
    // Static, so the lambda in the constructor can use it without a capture.
    static constexpr Vector3 Rest{0, 10, -8};

    Engine::Transform* view = nullptr;
    WallShake* wall = nullptr;
};
} // namespace

TEST_F(WallShakeTest, AnEnemyAtTheWallShakesTheLiveCameraBrieflyThenPutsItBack)
{
    ASSERT_NE(wall, nullptr);
    StepSeconds(0.2f);
    EXPECT_FALSE(wall->IsShaking());
    EXPECT_EQ(view->Position(), Rest);

    MakeEnemy("Walker", {.speed = 2.0f, .position = {0, 0, 5.5f}});
    float furthest = 0.0f;
    bool shook = false;
    // The enemy starts 1.25 from the wall's centre at speed 2, so it arrives in under 0.7 s. The
    // limit of 120 frames, 2 s, only stops a failing run from looping for ever.
    for (int frame = 0; frame < 120 && !shook; ++frame)
    {
        Step();
        shook = wall->IsShaking();
    }
    ASSERT_TRUE(shook) << "the enemy reached the wall";
    for (int frame = 0; frame < 12; ++frame)
    {
        Step();
        // The offset changes from frame to frame and may be near zero in some, so the largest of
        // 12 frames is kept.
        furthest = std::max(furthest, Vector3::Distance(view->Position(), Rest));
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, wall->amplitude * 1.2f);
    // The 12 frames already stepped come on top of the full duration, so the shake must be over by
    // now.
    StepSeconds(wall->duration);
    EXPECT_FALSE(wall->IsShaking());
    EXPECT_EQ(view->Position(), Rest) << "exactly where it was";
}

TEST_F(WallShakeTest, OnlyEnemiesShakeIt)
{
    Make("Stray",
         [](Engine::SceneObject& o)
         {
             o.GetTransform().SetPosition({0, 0, 5.0f});
             o.SetTag("Projectile");
         });
    BattleTesting::EnemyParts stray = MakeEnemy("NotAnEnemy", {.speed = 2.0f, .position = {0, 0, 5.5f}});
    // Apart from the tag this is the walker of the test above, so the tag alone makes the
    // difference. It is changed before the wall can be reached.
    stray.Object().SetTag("Untagged");
    // At speed 2 this covers 3 units, well over the 1.25 to the wall.
    StepSeconds(1.5f);
    EXPECT_FALSE(wall->IsShaking());
    EXPECT_EQ(view->Position(), Rest);
}
