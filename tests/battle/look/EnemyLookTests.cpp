/*
 * Runs the same two checks on every listed enemy kind, loaded from its real template: the walking
 * bob, and the looks for a hit and a death. The animation moves only the "Body" child, while the
 * root walks and carries the collider, so the tests measure the body and check that the root is
 * left as it was. Damage goes in through the health component, and the effects are read back from
 * the body's renderer and its tilt.
 */
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/DamageData.h"
#include "battle/health/Health.h"
#include "battle/look/EnemyLook.h"
#include "engine/animation/Renderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "tests/battle/BattleFixture.h"

#include <algorithm>
#include <cmath>

using Engine::Vector3;
using Kestrune::World::EnemyLook;

namespace
{
// Each enemy kind of the templates, walking in its lane from z = 12 towards the wall.
class EnemyLookTest : public BattleTesting::BattleTest, public testing::WithParamInterface<const char*>
{
protected:
    EnemyLookTest()
    {
        Make("Managers", [](Engine::SceneObject& o) { o.AddComponent<Kestrune::World::EnemyManager>(); });
        // Turned by 180 degrees so that the enemy faces -z, the way it walks. The parameter is the
        // template's file name.
        enemy = LoadTemplate(std::string("templates/battle/enemies/") + GetParam() + ".json")
                    .Clone({0, 0, 12}, Engine::Quaternion::Euler(0, 180, 0));
        body = &enemy->Find("Body")->GetTransform();
        look = body->Owner().GetComponent<EnemyLook>();
        health = enemy->GetComponent<Kestrune::Core::Health>();
    }
    // Angle between the body's up axis and the world's, degrees.
    float Tilt() const
    {
        const Vector3 up = body->Rotation() * Vector3::Up();
        // Rounding can push up.y slightly past 1, where acos would return NaN, hence the clamp.
        return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 57.29578f;
    }

    Engine::SceneObject* enemy = nullptr;
    Engine::Transform* body = nullptr;
    EnemyLook* look = nullptr;
    Kestrune::Core::Health* health = nullptr;
};
} // namespace

TEST_P(EnemyLookTest, TheBodyBobsAsItWalksWhileTheColliderStaysWhereItIs)
{
    ASSERT_NE(look, nullptr);
    ASSERT_NE(body->Owner().GetComponent<Engine::MeshRenderer>(), nullptr) << "the body is drawn by meshes";
    const auto* capsule = enemy->GetComponent<Engine::CapsuleCollider>();
    const Vector3 capsuleCentre = capsule->center;
    // Extreme starting values, so the first frame replaces both. The 90 frames are 1.5 s of
    // walking.
    float low = 1e9f, high = -1e9f;
    const float startZ = enemy->GetTransform().Position().z;
    for (int frame = 0; frame < 90; ++frame)
    {
        Step();
        low = std::min(low, body->LocalPosition().y);
        high = std::max(high, body->LocalPosition().y);
        EXPECT_FLOAT_EQ(enemy->GetTransform().Position().y, 0.0f);
    }
    EXPECT_LT(enemy->GetTransform().Position().z, startZ) << "it walked";
    EXPECT_GT(high - low, 0.04f) << "the body rises and falls with its steps";
    // The bob only lifts the body from its height of 0.8 and never takes it lower.
    EXPECT_GE(low, 0.8f - 1e-4f) << "it never sinks into the ground";
    EXPECT_EQ(capsule->center, capsuleCentre);
    EXPECT_LT(Tilt(), 10.0f) << "a sway, not a fall";
}

TEST_P(EnemyLookTest, AHitFlashesTheBodyAndADeathTopplesItAboutItsFeet)
{
    Step(2);
    const auto* bodyRenderer = body->Owner().GetComponent<Engine::Renderer>();
    health->Damage({1.0f, nullptr});
    EXPECT_TRUE(bodyRenderer->HasMaterialOverride()) << "the hit flash";
    // Long enough for the flash to run out by itself. The kill further down comes while a new
    // flash is still showing.
    StepSeconds(0.3f);
    EXPECT_FALSE(bodyRenderer->HasMaterialOverride());
    EXPECT_LT(Tilt(), 10.0f);

    // A kill during a flash ends it: the death look shows at once.
    health->Damage({1.0f, nullptr});
    EXPECT_TRUE(bodyRenderer->HasMaterialOverride());
    const Engine::Quaternion facing = enemy->GetTransform().Rotation();
    health->Damage({1e6f, nullptr});
    Step();
    // An override left in place would be drawn instead of the dead material, so it has to be gone
    // before the name is checked.
    EXPECT_FALSE(bodyRenderer->HasMaterialOverride());
    EXPECT_NE(bodyRenderer->DrawnMaterial().name.find("Dead"), std::string::npos) << "the death look";
    StepSeconds(0.5f);
    EXPECT_NEAR(Tilt(), look->toppleDegrees, 1.0f) << "fallen over";
    EXPECT_FLOAT_EQ(look->Topple(), 1.0f);
    EXPECT_LT(Engine::Quaternion::Angle(enemy->GetTransform().Rotation(), facing), 0.01f)
        << "the enemy itself does not turn";
    // It falls about its feet: the body's centre comes down near the ground.
    EXPECT_LT(body->Position().y - enemy->GetTransform().Position().y, 0.4f);
}

// A new kind needs only its name here, as long as its template has a "Body" child with an
// EnemyLook and a mesh renderer.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyLookTest, testing::Values("Grunt", "Runner", "Brute"));
