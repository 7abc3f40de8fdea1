/*
 * Checks how a character detects ground through its layer mask and how it gets hold of its health.
 * Each test runs on a fresh scene with a ground box, places a character at a chosen height and
 * steps frames, since grounding is read after a frame. Landings are counted through the captured
 * log, so the tests depend on the text "Land" being logged.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "gameplay/character/Character.h"
#include "gameplay/health/Health.h"

#include <gtest/gtest.h>

using namespace Loomwork::Gameplay;

namespace
{
constexpr int GroundLayer = 8;

class CharacterTest : public testing::Test
{
protected:
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("S");
    Engine::LogCapture log;

    void SetUp() override
    {
        runtime.Service<Engine::PhysicsWorld>();
        Engine::SceneObject& ground = scene.CreateObject("Ground");
        ground.SetLayer(GroundLayer);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a character's height
        // is its distance from the ground.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>().size = {10, 1, 10};
    }
    Character& Make(Engine::LayerMask mask, float height)
    {
        Engine::SceneObject& o = scene.CreateObject("Hero");
        // The object stays inactive until its mask is set, so the character starts up with the
        // final field values.
        o.SetActive(false);
        o.GetTransform().SetPosition({0, height, 0});
        o.AddComponent<Health>();
        Character& c = o.AddComponent<Character>();
        c.groundLayer = mask;
        o.SetActive(true);
        return c;
    }
};
} // namespace

TEST_F(CharacterTest, LandsOncePerTouchdown)
{
    Character& c = Make(1 << GroundLayer, 0.1f);
    runtime.StepFrame();
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_EQ(log.Count("Land"), 1u);
    for (int i = 0; i < 5; ++i)
        runtime.StepFrame();
    EXPECT_EQ(log.Count("Land"), 1u);
    // Lifting the character to 3 must clear the grounded state first; otherwise the return to 0.15
    // would not count as a new touchdown.
    c.GetTransform().SetPosition({0, 3, 0});
    runtime.StepFrame();
    EXPECT_FALSE(c.IsGrounded());
    c.GetTransform().SetPosition({0, 0.15f, 0});
    runtime.StepFrame();
    EXPECT_EQ(log.Count("Land"), 2u);
}

TEST_F(CharacterTest, WithNoGroundLayerItNeverLands)
{
    // An empty mask matches no layer, so the ground is ignored even at the height that lands in
    // the test above.
    Character& c = Make(0, 0.1f);
    for (int i = 0; i < 3; ++i)
        runtime.StepFrame();
    EXPECT_FALSE(c.IsGrounded());
    EXPECT_EQ(log.Count("Land"), 0u);
}

TEST_F(CharacterTest, FindsItsHealthAndIgnoresHitsInTheBaseClass)
{
    Character& c = Make(1 << GroundLayer, 5.0f);
    ASSERT_NE(c.GetHealth(), nullptr);
    c.Damage(DamageData(40));
    EXPECT_EQ(c.GetHealth()->CurrentHealth(), 100);
    // The health found the character as a listener at creation: a real hit reaches its hooks.
    EXPECT_TRUE(c.GetHealth()->Damage(DamageData(40)));
    EXPECT_EQ(c.GetHealth()->CurrentHealth(), 60);
}

TEST_F(CharacterTest, AnEditorSetHealthIsKeptOverTheOneOnItsOwnObject)
{
    Engine::SceneObject& shield = scene.CreateObject("Shield");
    Health& shieldHealth = shield.AddComponent<Health>();
    Engine::SceneObject& o = scene.CreateObject("Hero");
    o.SetActive(false);
    o.AddComponent<Health>();
    Character& c = o.AddComponent<Character>();
    // Set before activation, so the lookup at creation finds the field already filled and must not
    // replace it with the hero's own health.
    c.health = &shieldHealth;
    o.SetActive(true);
    EXPECT_EQ(c.GetHealth(), &shieldHealth);
}
