/*
 * Checks that cloning an object tree gives an independent copy: values carry over, references into
 * the tree lead to the copy's own parts, and references to things outside it stay as they are.
 * Most tests clone the turret that the fixture builds in code, while the last loads a template
 * file and clones its cached prototype. The creation log of TestHealth is shared by all instances,
 * so it is emptied before a test reads from it when OnCreate ran and with which values.
 */
#include "engine/assets/Clone.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Testing;

namespace
{
// Allows a thousandth per axis, as positions that pass through a parent's rotation and scale pick
// up rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A turret whose fields point inside itself (its barrel) and outside (a base object beside it):
//   Base [TestHealth hp 7]
//   Turret [TestMover, TestHealth hp 42] / Barrel [TestHealth hp 2, inactive child Light]
class CloneTest : public AssetFileTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so it has to be called for the base set-up to run
        // as well.
        AssetFileTest::SetUp();
        scene = &runtime.Scenes().CreateScene("Test");
        base = &scene->CreateObject("Base");
        baseHealth = &base->AddComponent<TestHealth>();
        baseHealth->hp = 7;

        turret = &scene->CreateObject("Turret");
        turret->SetTag("Turret");
        turret->SetLayer(4);
        turret->GetTransform().SetLocalPosition({1, 2, 3});
        turret->GetTransform().SetLocalScale({2, 2, 2});
        barrel = &turret->CreateChild("Barrel");
        barrel->GetTransform().SetLocalPosition({0, 0, 1});
        SceneObject& light = barrel->CreateChild("Light");
        light.SetActive(false);

        mover = &turret->AddComponent<TestMover>();
        mover->speed = 9.0f;
        mover->mode = TestMode::Patrol;
        mover->target = barrel;
        mover->targetTransform = &base->GetTransform();
        // One reference of each sort in a single list: to a child, to an object outside the
        // turret, and to the turret itself.
        mover->waypoints = {&barrel->GetTransform(), &base->GetTransform(), &turret->GetTransform()};
        mover->flags = {true, false};

        turretHealth = &turret->AddComponent<TestHealth>();
        turretHealth->hp = 42;
        barrelHealth = &barrel->AddComponent<TestHealth>();
        barrelHealth->hp = 2;
        barrelHealth->SetEnabled(false);
        // The partners form a chain, turret to barrel to base, so one link stays inside the cloned
        // tree and the next leaves it.
        turretHealth->partner = barrelHealth;
        barrelHealth->partner = baseHealth;
        // Drops whatever building the turret has logged, so a test sees the entries of its own
        // clones.
        TestHealth::Created().clear();
    }

    Scene* scene = nullptr;
    SceneObject* base = nullptr;
    TestHealth* baseHealth = nullptr;
    SceneObject* turret = nullptr;
    SceneObject* barrel = nullptr;
    TestMover* mover = nullptr;
    TestHealth* turretHealth = nullptr;
    TestHealth* barrelHealth = nullptr;
};
} // namespace

TEST_F(CloneTest, CopiesTheHierarchyWithItsValues)
{
    SceneObject* copy = Clone(*turret);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetScene(), scene);
    // Given no parent, the copy becomes a root of the source's scene, placed after the existing
    // ones.
    EXPECT_EQ(scene->Roots().back().get(), copy);
    EXPECT_EQ(copy->Name(), "Turret");
    EXPECT_EQ(copy->Tag(), "Turret");
    EXPECT_EQ(copy->Layer(), 4);
    ExpectNear(copy->GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(copy->GetTransform().LocalScale(), {2, 2, 2});
    ASSERT_TRUE(copy->Find("Barrel/Light"));
    EXPECT_FALSE(copy->Find("Barrel/Light")->ActiveSelf());
    ExpectNear(copy->Find("Barrel")->GetTransform().LocalPosition(), {0, 0, 1});

    TestMover* copiedMover = copy->GetComponent<TestMover>();
    ASSERT_TRUE(copiedMover);
    EXPECT_NE(copiedMover, mover);
    EXPECT_FLOAT_EQ(copiedMover->speed, 9.0f);
    EXPECT_EQ(copiedMover->mode, TestMode::Patrol);
    EXPECT_EQ(copiedMover->flags, mover->flags);
    TestHealth* copiedBarrel = copy->Find("Barrel")->GetComponent<TestHealth>();
    EXPECT_EQ(copiedBarrel->hp, 2);
    EXPECT_FALSE(copiedBarrel->Enabled());
}

TEST_F(CloneTest, RemapsReferencesIntoTheCopyAndKeepsReferencesOutside)
{
    SceneObject* copy = Clone(*turret);
    ASSERT_TRUE(copy);
    SceneObject* copiedBarrel = copy->Find("Barrel");
    TestMover* copiedMover = copy->GetComponent<TestMover>();
    EXPECT_EQ(copiedMover->target.Get(), copiedBarrel);
    EXPECT_EQ(copiedMover->targetTransform.Get(), &base->GetTransform());
    ASSERT_EQ(copiedMover->waypoints.size(), 3u);
    EXPECT_EQ(copiedMover->waypoints[0].Get(), &copiedBarrel->GetTransform());
    EXPECT_EQ(copiedMover->waypoints[1].Get(), &base->GetTransform());
    // The root of the cloned tree is remapped like its children: a reference to the turret itself
    // becomes one to the copy.
    EXPECT_EQ(copiedMover->waypoints[2].Get(), &copy->GetTransform());
    EXPECT_EQ(copy->GetComponent<TestHealth>()->partner.Get(), copiedBarrel->GetComponent<TestHealth>());
    EXPECT_EQ(copiedBarrel->GetComponent<TestHealth>()->partner.Get(), baseHealth);
    // The source is untouched.
    EXPECT_EQ(mover->target.Get(), barrel);
    EXPECT_EQ(turretHealth->partner.Get(), barrelHealth);
}

TEST_F(CloneTest, CreatesTheCopyAfterItsFieldsAreSetAndOnlyWhenActive)
{
    // Differs from the default of 5, so the log shows whether the field was copied before OnCreate
    // ran.
    turretHealth->hp = 43;
    Clone(*turret);
    // The disabled barrel health is still created (as any disabled component of an active object).
    EXPECT_EQ(TestHealth::Created(), (std::vector<std::string>{"Turret:43", "Barrel:2"}));

    TestHealth::Created().clear();
    SceneObject& sleeping = scene->CreateObject("Sleeping");
    sleeping.SetActive(false);
    // The copy is active itself but its parent is not, so its creation waits until the parent is
    // switched on. Then both health components are created.
    SceneObject* waiting = Clone(*turret, &sleeping);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->Parent(), &sleeping);
    EXPECT_TRUE(TestHealth::Created().empty());
    sleeping.SetActive(true);
    EXPECT_EQ(TestHealth::Created().size(), 2u);

    TestHealth::Created().clear();
    turret->SetActive(false);
    // An inactive source gives an inactive copy, and nothing in it is created even though it is
    // placed at the root.
    SceneObject* inactiveCopy = Clone(*turret);
    EXPECT_FALSE(inactiveCopy->ActiveSelf());
    EXPECT_TRUE(TestHealth::Created().empty());
}

TEST_F(CloneTest, PlacesTheCopyAtAWorldPositionAndRotationUnderAParent)
{
    SceneObject& holder = scene->CreateObject("Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    holder.GetTransform().SetLocalEulerAngles({0, 90, 0});
    holder.GetTransform().SetLocalScale({2, 2, 2});
    const Quaternion rotation = Quaternion::Euler(0, 45, 0);
    // The holder is moved, turned and scaled so that world and local values differ. The world
    // rotation of 45 degrees needs a local one of 45 - 90 = -45, and the offset from the holder,
    // (-6, 5, 6), has to be turned back and halved.
    SceneObject* copy = Clone(*turret, Vector3{4, 5, 6}, rotation, &holder);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), &holder);
    ExpectNear(copy->GetTransform().Position(), {4, 5, 6});
    EXPECT_LT(Quaternion::Angle(copy->GetTransform().Rotation(), rotation), 0.1f);
    // Without a parent the world values are the local ones.
    SceneObject* root = Clone(*turret, Vector3{-1, 0, 0}, Quaternion::Identity());
    ExpectNear(root->GetTransform().LocalPosition(), {-1, 0, 0});
}

TEST_F(CloneTest, CopiesUnderItsOwnDescendantWithoutCopyingTheCopy)
{
    // The new parent is part of the tree being copied. If the copy were already attached while the
    // children are walked, it would turn up among them and be copied too.
    SceneObject* copy = Clone(*turret, barrel);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), barrel);
    // The copy holds the barrel as it was before: its own barrel has only the light.
    EXPECT_EQ(copy->Find("Barrel")->ChildCount(), 1u);
    // The light and the new copy.
    EXPECT_EQ(barrel->ChildCount(), 2u);
}

TEST_F(CloneTest, LeavesOutComponentsOfUnregisteredTypesWithAWarning)
{
    barrel->AddComponent<TestUnregistered>();
    // An unregistered component costs a warning and is left out; the rest of the tree is still
    // copied.
    SceneObject* copy = Clone(*turret);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Find("Barrel")->GetComponent<TestUnregistered>(), nullptr);
    EXPECT_TRUE(log.Contains("Clone: a component of 'Barrel' has an unregistered type", LogLevel::Warning));
}

TEST(CloneWithoutScene, IsRefusedWithAnError)
{
    Runtime runtime;
    LogCapture log;
    // Belongs to no scene, and this runtime has created none, so there is no place for a copy to
    // go.
    SceneObject detached("Loose");
    EXPECT_EQ(Clone(detached), nullptr);
    EXPECT_TRUE(log.Contains("Clone: no active scene to place the copy of 'Loose' in", LogLevel::Error));
    EXPECT_EQ(Template().Clone(), nullptr);
    EXPECT_TRUE(log.Contains("Template::Clone: no template is set", LogLevel::Error));
}

TEST_F(AssetFileTest, TemplateClonesShareTheCachedFileButNotTheirObjects)
{
    Scene& scene = runtime.Scenes().CreateScene("Live");
    Template squad;
    ASSERT_TRUE(assets.LoadTemplate("templates/Squad.json", squad));
    Template again;
    ASSERT_TRUE(assets.LoadTemplate("templates/Squad.json", again));
    // Loading the same path twice gives the same prototype, not an equal second one.
    EXPECT_EQ(again.Prototype(), squad.Prototype());
    // Squad.json is the one file asked for, so the second template is one that it brings in. The
    // repeated load adds nothing.
    EXPECT_EQ(assets.LoadedTemplateCount(), 2u);
    // The prototype must stay inactive, or its components would be created as if they were live in
    // a scene.
    EXPECT_FALSE(squad.Prototype()->ActiveInHierarchy());

    SceneObject* first = squad.Clone(Vector3{0, 0, 5}, Quaternion::Identity());
    SceneObject* second = squad.Clone();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetScene(), &scene);
    EXPECT_TRUE(first->Find("Left/Body")->ActiveInHierarchy());
    EXPECT_EQ(first->GetComponent<TestMover>()->target.Get(), first->Find("Left/Body"));
    // Each clone points at its own body. A reference left unmapped would lead to the prototype's,
    // shared by both.
    EXPECT_EQ(second->GetComponent<TestMover>()->target.Get(), second->Find("Left/Body"));
    EXPECT_EQ(first->Find("Right")->GetComponent<TestHealth>()->partner.Get(),
              first->Find("Right/Body")->GetComponent<TestHealth>());
    // The cached hierarchy keeps pointing at itself.
    const SceneObject* prototype = squad.Prototype();
    EXPECT_EQ(prototype->GetComponent<TestMover>()->target.Get(), prototype->Find("Left/Body"));
    // Two clones of the same template with four health components each. The inactive prototype
    // adds no entry.
    EXPECT_EQ(TestHealth::Created().size(), 8u);
}
