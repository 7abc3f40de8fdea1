/*
 * Checks what the fixture files turn into once loaded: objects, component fields, references,
 * template copies and shared assets. Most tests use GameSceneFile, which builds the scene "Game"
 * without making it live, so values can be examined before components are created. The last two
 * tests go through the public ways in, Resources and the scene manager. Loaded templates and
 * assets are cached in the database, and the tests rely on pointer equality to prove that they are
 * shared.
 */
#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Testing;

namespace
{
// Compares each axis within 0.001, because rotations are kept as quaternions and their Euler
// angles come back with rounding error.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Builds the scene anew for each test and looks up the objects the tests share. The asserts in
// SetUp matter: a fatal failure there keeps the test body from running, so tests can use the
// pointers without checking them again.
class GameSceneFile : public AssetFileTest
{
protected:
    void SetUp() override
    {
        AssetFileTest::SetUp();
        scene = BuildScene(assets, "Game");
        ASSERT_TRUE(scene) << "the good fixture must load";
        player = scene->Find("Player");
        boss = scene->Find("Boss");
        squad = scene->Find("Squad");
        ASSERT_TRUE(player && boss && squad);
        mover = player->GetComponent<TestMover>();
        ASSERT_TRUE(mover);
    }

    // Owns the objects below; the raw pointers are borrowed from it and are valid only while it
    // lives.
    std::unique_ptr<Scene> scene;
    SceneObject* player = nullptr;
    SceneObject* boss = nullptr;
    SceneObject* squad = nullptr;
    TestMover* mover = nullptr;
};
} // namespace

TEST_F(GameSceneFile, BuildsObjectsWithTheirNameTagLayerActiveFlagAndTransform)
{
    ASSERT_EQ(scene->Roots().size(), 4u);
    EXPECT_EQ(scene->Roots()[1]->Name(), "Arena");
    EXPECT_FALSE(scene->IsLive());
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Layer(), 3);
    EXPECT_TRUE(player->ActiveSelf());
    ExpectNear(player->GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(player->GetTransform().LocalEulerAngles(), {0, 90, 0});
    ExpectNear(player->GetTransform().LocalScale(), {2, 2, 2});
    // Find also returns inactive objects, which lets the flag itself be checked.
    ASSERT_TRUE(scene->Find("Arena/Gate"));
    EXPECT_FALSE(scene->Find("Arena/Gate")->ActiveSelf());
    // Arena shows the default, the tag "Untagged".
    EXPECT_EQ(scene->Find("Arena")->Tag(), "Untagged");
    // Components in file order, after the Transform; the second one is disabled in the file.
    ASSERT_EQ(player->Components().size(), 3u);
    EXPECT_TRUE(mover->Enabled());
    EXPECT_FALSE(player->GetComponent<TestHealth>()->Enabled());
}

TEST_F(GameSceneFile, ReadsEveryKindOfValueField)
{
    EXPECT_FLOAT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->lives, 3);
    EXPECT_EQ(mover->label, "hero");
    EXPECT_TRUE(mover->flying);
    EXPECT_EQ(mover->mode, TestMode::Chase);
    ExpectNear(mover->direction, {0, 0, 1});
    EXPECT_EQ(mover->offset, Vector2(0.5f, -0.5f));
    ExpectNear(mover->facing.EulerAngles(), {0, 180, 0});
    EXPECT_EQ(mover->tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(mover->weights, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(mover->flags, (std::vector<bool>{true, false, true}));
    // Fields the file leaves out keep the constructor defaults.
    EXPECT_EQ(scene->Find("Boss/Body")->GetComponent<TestMover>()->label, "mover");
}

TEST_F(GameSceneFile, BindsReferencesByPathAndById)
{
    // References are compared by address, so an equal-looking object elsewhere would not pass.
    EXPECT_EQ(mover->target.Get(), boss);
    // A Transform reference also names an object by its path and resolves to that object's
    // Transform.
    EXPECT_EQ(mover->targetTransform.Get(), &scene->Find("Arena/Spawn")->GetTransform());
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0].Get(), &scene->Find("Arena/Spawn")->GetTransform());
    EXPECT_EQ(mover->waypoints[1].Get(), &boss->GetTransform());
    EXPECT_EQ(mover->waypoints[2].Get(), &scene->Find("Arena")->GetTransform());
    // A component reference takes the first component of that type on the object.
    EXPECT_EQ(player->GetComponent<TestHealth>()->partner.Get(), boss->GetComponent<TestHealth>());
}

TEST_F(GameSceneFile, PlacesTemplatesWithOverridesAndReferencesInsideTheCopy)
{
    // Boss is placed from a template but found under the name given in the scene. Its child Body
    // comes with the copy and is reached by the path "Boss/Body".
    EXPECT_EQ(boss->Tag(), "Enemy");
    ExpectNear(boss->GetTransform().LocalPosition(), {0, 0, 10});
    SceneObject* body = scene->Find("Boss/Body");
    ASSERT_TRUE(body);
    ExpectNear(body->GetTransform().LocalPosition(), {0, 1, 0});
    EXPECT_EQ(boss->GetComponent<TestHealth>()->hp, 3);
    // The template's own references point into this copy, not at the cached template.
    EXPECT_EQ(boss->GetComponent<TestHealth>()->partner.Get(), body->GetComponent<TestHealth>());
    // The child refers back to the root of its copy, which in this scene is Boss and not an object
    // named after the template.
    EXPECT_EQ(body->GetComponent<TestMover>()->target.Get(), boss);
    EXPECT_EQ(body->GetComponent<TestMover>()->targetTransform.Get(), &body->GetTransform());
}

TEST_F(GameSceneFile, NestsTemplatesInsideTemplates)
{
    EXPECT_FALSE(squad->ActiveSelf()) << "the placement's active override";
    SceneObject* left = scene->Find("Squad/Left");
    SceneObject* right = scene->Find("Squad/Right");
    ASSERT_TRUE(left && right);
    // Both positions are local to Squad, so the two copies of one inner template sit 2 units to
    // either side of it.
    ExpectNear(left->GetTransform().LocalPosition(), {-2, 0, 0});
    ExpectNear(right->GetTransform().LocalPosition(), {2, 0, 0});
    ASSERT_TRUE(scene->Find("Squad/Right/Body"));
    // References of the outer template reach into the placed inner copies.
    TestMover* squadMover = squad->GetComponent<TestMover>();
    // The outer template names an object that exists only once the inner template has been placed,
    // so its references have to be bound after the nested copies are made.
    EXPECT_EQ(squadMover->target.Get(), scene->Find("Squad/Left/Body"));
    ASSERT_EQ(squadMover->waypoints.size(), 2u);
    EXPECT_EQ(squadMover->waypoints[1].Get(), &right->GetTransform());
    // And each inner copy keeps its own internal references.
    EXPECT_EQ(left->GetComponent<TestHealth>()->partner.Get(),
              scene->Find("Squad/Left/Body")->GetComponent<TestHealth>());
}

TEST_F(GameSceneFile, ReadsEachTemplateAndAssetOnceAndSharesThem)
{
    // Counts distinct files, not uses: the enemy template is placed several times and the wallet
    // is referred to from several movers, yet each is loaded once.
    EXPECT_EQ(assets.LoadedTemplateCount(), 2u);
    EXPECT_EQ(assets.LoadedAssetCount(), 1u);
    // The asset is already loaded by the scene build, so this returns the cached object, which the
    // scene's fields must also point to.
    TestWallet* money = assets.Load<TestWallet>("data/wallets/Money.json");
    ASSERT_TRUE(money);
    EXPECT_EQ(mover->wallet, money);
    EXPECT_EQ(scene->Find("Squad/Right/Body")->GetComponent<TestMover>()->wallet, money);
    EXPECT_EQ(money->Name(), "Money");
    EXPECT_EQ(money->Path(), "data/wallets/Money.json");
    EXPECT_EQ(money->walletID, "Money");
    EXPECT_EQ(money->startAmount, 25);
    EXPECT_TRUE(money->hasMax);
    EXPECT_EQ(money->max, 99);
    // Another spelling of the same path is the same asset.
    EXPECT_EQ(assets.Load<TestWallet>("data/./wallets/../wallets/Money.json"), money);

    ASSERT_TRUE(mover->spawn.IsSet());
    EXPECT_EQ(mover->spawn.Path(), "templates/Enemy.json");
    EXPECT_EQ(mover->spawn.Prototype()->Name(), "Enemy");
    // Counts the root and its descendants: Enemy and its Body make 2.
    EXPECT_EQ(assets.TemplateObjectCount(mover->spawn), 2u);
    // A second scene build reuses the cached files.
    ASSERT_TRUE(BuildScene(assets, "Game"));
    EXPECT_EQ(assets.LoadedTemplateCount(), 2u);
    EXPECT_EQ(assets.LoadedAssetCount(), 1u);
}

TEST_F(AssetFileTest, ResourcesLoadByNameOnceAndCheckTheType)
{
    // The short name is turned into a path by adding the folder and extension, so "Settings"
    // becomes "resources/Settings.json".
    TestSettings* settings = Resources::Load<TestSettings>("Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->gameName, "Kestrune");
    ASSERT_EQ(settings->palette.size(), 2u);
    EXPECT_EQ(settings->palette[0], Color(16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f));
    EXPECT_EQ(settings->Path(), "resources/Settings.json");
    EXPECT_EQ(Resources::Load<TestSettings>("Settings"), settings);
    // The second Load returned the cached object and did not run the loaded callback again.
    EXPECT_EQ(settings->loadedCalls, 1);

    // Asking for the wrong type gives null and an error instead of a pointer to an object of
    // another class. The file itself is good and stays loaded as TestSettings.
    EXPECT_EQ(Resources::Load<TestWallet>("Settings"), nullptr);
    EXPECT_TRUE(
        log.Contains("resources/Settings.json: is a TestSettings, not a TestWallet", LogLevel::Error));
    EXPECT_EQ(Resources::Load<TestSettings>("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("resources/Missing.json: file not found", LogLevel::Error));
}

TEST_F(AssetFileTest, SceneManagerLoadsFromTheBuildListAndCreatesComponentsWithTheirFields)
{
    runtime.Scenes().SetSource(std::make_unique<JsonSceneSource>(assets));
    // "Game" is second in this list, which is where the build index 1 checked below comes from.
    EXPECT_EQ(runtime.Scenes().Source()->BuildList(), (std::vector<std::string>{"Start", "Game"}));
    ASSERT_TRUE(runtime.Scenes().LoadSceneNow("Game"));
    Scene* active = runtime.Scenes().ActiveScene();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Name(), "Game");
    EXPECT_EQ(active->BuildIndex(), 1);
    EXPECT_TRUE(active->Find("Boss/Body")->ActiveInHierarchy());
    // Created once live, with the file's values already in place; the inactive squad waits.
    EXPECT_EQ(TestHealth::Created(), (std::vector<std::string>{"Player:10", "Boss:3", "Body:1"}));
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
}
