/*
 * Checks scene objects through small hierarchies built in a fresh Runtime for each test: component
 * queries and path look-ups, world transforms across re-parenting, message broadcasts and layer
 * limits. Most expectations compare addresses, so a query must return the very component that was
 * added and not merely an equal one. Marker records what a broadcast delivers, while the
 * allocation counter and the repeated look-ups cover the paths taken after a first call has done
 * its set-up.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
struct Marker : Component
{
    int value = 0;
    std::vector<std::string> received;
    bool OnMessage(std::string_view message, const MessageArg& arg) override
    {
        // Copies the text, because a string_view does not keep the characters it points to alive.
        received.emplace_back(message);
        // The pointer form of any_cast gives null when the argument is absent or of another type,
        // so value then keeps what it had.
        if (const int* v = std::any_cast<int>(&arg)) value = *v;
        return true;
    }
};

// Compares with a tolerance, since rotations and scales leave rounding errors in the last digits.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(SceneObject, QueriesFollowHierarchyOrderAndSkipInactiveUnlessAsked)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& a = root.CreateChild("A");
    SceneObject& a1 = a.CreateChild("A1");
    SceneObject& b = root.CreateChild("B");
    auto& m1 = a1.AddComponent<Marker>();
    auto& m2 = b.AddComponent<Marker>();
    // Only A is switched off. A1 drops out of the default queries because an ancestor is inactive,
    // although its own flag was not touched.
    a.SetActive(false);

    std::vector<Marker*> active, all;
    root.GetComponentsInChildren(active);
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(active, (std::vector<Marker*>{&m2}));
    EXPECT_EQ(all, (std::vector<Marker*>{&m1, &m2}));
    // The search upwards starts at the object itself, so A1 finds its own transform and not that
    // of A.
    EXPECT_EQ(a1.GetComponentInParent<Transform>(), &a1.GetTransform());
    EXPECT_EQ(scene.Find("Root/A/A1"), &a1);
    EXPECT_EQ(runtime.Scenes().FindObject("Root/B"), &b);
    EXPECT_EQ(scene.Find("Root/Nope"), nullptr);
    EXPECT_EQ(a1.Path(), "Root/A/A1");
    std::vector<Marker*> found;
    runtime.Scenes().FindAll(found);
    EXPECT_EQ(found, (std::vector<Marker*>{&m2}));
}

TEST(SceneObject, WorldTransformComposesParentsAndSetParentKeepsWorldPose)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& parent = scene.CreateObject("P");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = parent.CreateChild("C");
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about Y to (2, 0,
    // 0) and moved by the parent's (1, 0, 0), which gives (3, 0, 0).
    ExpectNear(child.GetTransform().Position(), {3, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    SceneObject& other = scene.CreateObject("O");
    other.GetTransform().SetPosition({-5, 1, 0});
    // Without a second argument SetParent keeps the world pose. The new parent has scale 1, so the
    // child must take on the old parent's factor of 2 itself.
    ASSERT_TRUE(child.SetParent(&other));
    ExpectNear(child.GetTransform().Position(), {3, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    // The child now sits below other, so this would make other its own ancestor.
    EXPECT_FALSE(other.SetParent(&child)) << "a cycle is refused";
}

// A transform keeps its parent's transform, and a component its object's: both must follow every move in the
// hierarchy (under another object, to the root and back), or world values would come from a stale chain.
TEST(SceneObject, TransformsFollowTheirObjectsThroughEveryMoveInTheHierarchy)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& a = scene.CreateObject("A");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& b = scene.CreateObject("B");
    b.GetTransform().SetLocalPosition({0, 20, 0});
    SceneObject& child = a.CreateChild("C");
    auto& marker = child.AddComponent<Marker>();
    child.GetTransform().SetLocalPosition({1, 2, 3});
    Transform& t = child.GetTransform();
    EXPECT_EQ(&marker.GetTransform(), &t);
    EXPECT_EQ(t.Parent(), &a.GetTransform());
    ExpectNear(t.Position(), {11, 2, 3});

    struct Move
    {
        SceneObject* parent;
        bool worldPositionStays;
        Transform* expectedParent;
        Vector3 expectedPosition;
    };
    // The rows build on each other. B is at (0, 20, 0), so keeping world (11, 2, 3) makes the
    // local position (11, -18, 3); the root move keeps that local value, and A's offset of 10 then
    // gives (21, -18, 3).
    const Move moves[] = {
        {&b, true, &b.GetTransform(), {11, 2, 3}},    // under B, keeping the world position
        {nullptr, false, nullptr, {11, -18, 3}},      // to the root, keeping the local one
        {&a, false, &a.GetTransform(), {21, -18, 3}}, // back under A
    };
    for (const Move& m : moves)
    {
        ASSERT_TRUE(child.SetParent(m.parent, m.worldPositionStays));
        EXPECT_EQ(t.Parent(), m.expectedParent);
        ExpectNear(t.Position(), m.expectedPosition);
        EXPECT_EQ(&marker.GetTransform(), &t);
    }
    // Moving the parent moves the child through the kept chain.
    a.GetTransform().SetLocalPosition({0, 0, 0});
    // A is now at the origin, so the child's world position equals its local one, (11, -18, 3).
    ExpectNear(t.Position(), {11, -18, 3});
}

TEST(SceneObject, BroadcastReachesActiveDescendantsWithTheArgument)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& root = scene.CreateObject("Root");
    auto& top = root.AddComponent<Marker>();
    SceneObject& off = root.CreateChild("Off");
    auto& hidden = off.AddComponent<Marker>();
    off.SetActive(false);
    root.Broadcast("OnDamage", 7);
    root.Broadcast("NobodyListens");
    EXPECT_EQ(top.received, (std::vector<std::string>{"OnDamage", "NobodyListens"}));
    // The second broadcast carried no int, so the 7 of the first is still there.
    EXPECT_EQ(top.value, 7);
    EXPECT_TRUE(hidden.received.empty());
}

TEST(SceneObject, LayerOutsideRangeIsRefused)
{
    Runtime runtime;
    LogCapture log;
    SceneObject& o = runtime.Scenes().CreateScene("S").CreateObject("O");
    // 31 is the highest layer accepted. The refused 32 must leave it in place and not clamp or
    // reset it.
    o.SetLayer(31);
    o.SetLayer(32);
    EXPECT_EQ(o.Layer(), 31);
    EXPECT_TRUE(log.Contains("outside 0 to 31", LogLevel::Warning));
}

TEST(SceneObject, AWarmBroadcastAllocatesNothing)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& root = scene.CreateObject("Root");
    struct Counter : Component
    {
        int calls = 0;
        // Counts without storing anything, so the component itself adds no allocation to the
        // measurement.
        bool OnMessage(std::string_view, const MessageArg&) override { return ++calls > 0; }
    };
    auto& top = root.AddComponent<Counter>();
    root.CreateChild("C").AddComponent<Counter>();
    // The warm-up call: whatever a first broadcast of this message sets up is allocated before the
    // count is taken.
    root.Broadcast("OnHealthChanged", 1.0f);
    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 50; ++i)
        root.Broadcast("OnHealthChanged", 2.0f);
    EXPECT_EQ(Testing::AllocationCount(), before);
    // One warm-up call plus 50 in the loop shows that the measured broadcasts were really
    // delivered.
    EXPECT_EQ(top.calls, 51);
}

namespace
{
struct Shot : Component
{
};
// Not a Component. The virtual destructor makes it polymorphic, so a component can be tested at
// run time for also being a Role.
struct Role
{
    virtual ~Role() = default;
    int role = 7;
};
struct FastShot : Shot, Role
{
};
} // namespace

// The look-ups remember per component type whether it is a T; asking again (the remembered path) must give
// what the first answer gave, for exact types, base classes, interfaces beside Component and misses.
TEST(SceneObject, ComponentLookUpsAnswerAlikeWhenAskedAgain)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("S");
    SceneObject& plain = scene.CreateObject("Plain");
    SceneObject& fast = scene.CreateObject("Fast");
    Marker& marker = plain.AddComponent<Marker>();
    Shot& shot = plain.AddComponent<Shot>();
    FastShot& fastShot = fast.AddComponent<FastShot>();
    // Round 0 asks for the first time and round 1 takes the remembered answers, misses included.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_EQ(plain.GetComponent<Marker>(), &marker);
        EXPECT_EQ(plain.GetComponent<Shot>(), &shot);
        EXPECT_EQ(plain.GetComponent<FastShot>(), nullptr);
        EXPECT_EQ(plain.GetComponent<Role>(), nullptr);
        EXPECT_EQ(fast.GetComponent<Marker>(), nullptr);
        EXPECT_EQ(fast.GetComponent<Shot>(), &fastShot);
        EXPECT_EQ(fast.GetComponent<FastShot>(), &fastShot);
        Role* role = fast.GetComponent<Role>();
        // Role is the second base of FastShot, so its address can differ from that of the
        // component. A remembered answer must still lead to the Role part, which reading the field
        // below confirms.
        ASSERT_EQ(role, static_cast<Role*>(&fastShot));
        EXPECT_EQ(role->role, 7);
        std::vector<Shot*> shots;
        // This new object has no Shot, so the list stays empty. The two calls that follow append
        // to the same list without clearing it, so their results end up side by side in call
        // order.
        scene.CreateObject("Both").GetComponents(shots);
        EXPECT_TRUE(shots.empty());
        plain.GetComponents(shots);
        fast.GetComponents(shots);
        EXPECT_EQ(shots, (std::vector<Shot*>{&shot, &fastShot}));
    }
}
