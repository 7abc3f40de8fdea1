/*
 * Drives a whole Runtime with one live scene and checks what physics makes of it: queries,
 * collider shapes, bodies moved by velocity and trigger entries. A test places objects, changes
 * their transforms or fields, runs fixed steps where it needs them, then asks through the static
 * Physics calls or reads the journal its recorders share. Trigger calls arrive during a step, so
 * the journal is read after Steps(), and Take() empties it. Tests that loop over cases build a new
 * harness for each one, so that no collider is left over from the case before.
 */
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Journals each trigger entry as "<object>.<other object>" and can act from inside the call.
class TriggerRecorder : public Component
{
public:
    // The journal is held by reference: the recorders of one harness write into the same list, so
    // the order of its lines is the order of the calls across objects.
    explicit TriggerRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    std::function<void(Collider&)> onEntered;

protected:
    void OnTriggerEntered(Collider& other) override
    {
        // The line is written before the handler runs, so the entry is on record even when the
        // handler switches its own object off.
        _journal.push_back(Owner().Name() + "." + other.Owner().Name());
        // Calling a copy keeps the running function alive if the handler assigns onEntered anew
        // from inside the call.
        if (auto copy = onEntered) copy(other);
    }

private:
    std::vector<std::string>& _journal;
};

// A runtime with one live scene, and helpers to fill it.
struct PhysicsHarness
{
    SceneObject& Object(const std::string& name, const Vector3& position, SceneObject* parent = nullptr)
    {
        // The position is a world position even for a child: under a parent at x = -10, asking for
        // x = 0 leaves the child with a local x of 10.
        SceneObject& o = parent ? parent->CreateChild(name) : _scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    template <class C>
    C& With(const std::string& name, const Vector3& position, SceneObject* parent = nullptr)
    {
        return Object(name, position, parent).AddComponent<C>();
    }
    TriggerRecorder& Recorder(SceneObject& o) { return o.AddComponent<TriggerRecorder>(_journal); }
    std::vector<std::string> Take()
    {
        // Swapping with an empty list hands over the lines and leaves none behind, so the next
        // check sees only entries made after this call.
        std::vector<std::string> out;
        out.swap(_journal);
        return out;
    }
    // One physics step per call (frames of exactly the fixed step).
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            _runtime.StepFrame(_runtime.Clock().FixedDeltaTime());
    }

    // Declared before _scene, whose initializer calls into it: members are built in the order they
    // are declared.
    Runtime _runtime;
    Scene& _scene = _runtime.Scenes().CreateScene("Physics");
    std::vector<std::string> _journal;
};

// Gives a test its own harness as a base, so the helpers are used without a prefix. That base
// stays alive beside the extra harnesses some tests build, so those tests rely on the static
// Physics queries answering for the harness built last.
class PhysicsScene : public ::testing::Test, protected PhysicsHarness
{
};

// Compares axis by axis, so a failure names the component that is off. Positions summed over many
// steps need a wider tolerance than the default.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
} // namespace

TEST_F(PhysicsScene, CollidersFollowTheirTransformsScaleAndFields)
{
    // Each case puts one collider in an empty world and shoots one ray at it.
    struct Case
    {
        const char* name;
        std::function<Collider&(PhysicsHarness&)> build;
        Vector3 origin;
        Vector3 direction;
        // Measured from origin to the first surface. The hit point is checked as origin +
        // direction * distance, which needs a direction of length 1.
        float distance;
        Vector3 normal;
    };
    const float r2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"box scaled along x",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& b = s.With<BoxCollider>("Box", {0, 0, 0});
             // The default side 1 times 4 puts the near face at x = -2, which is 8 from the ray's
             // start at x = -10.
             b.GetTransform().SetLocalScale({4, 1, 1});
             return b;
         },
         {-10, 0, 0},
         {1, 0, 0},
         8,
         {-1, 0, 0}},
        {"box with an offset centre and size",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& b = s.With<BoxCollider>("Box", {0, 0, 0});
             // Centre z = 3 less half the depth of 2 puts the near face at z = 2, so 12 from z =
             // -10.
             b.center = {0, 0, 3};
             b.size = {1, 1, 2};
             return b;
         },
         {0, 0, -10},
         {0, 0, 1},
         12,
         {0, 0, -1}},
        {"box turned 45 degrees",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& b = s.With<BoxCollider>("Box", {0, 0, 0});
             // Seen from above, the turned faces follow |x| + |z| = sqrt(2). At z = 0.5 the ray
             // meets x = 0.5 - sqrt(2), a distance of 10.5 - sqrt(2), about 9.09. That face looks
             // towards -x and +z, hence the slanted normal.
             b.size = {2, 2, 2};
             b.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
             return b;
         },
         {-10, 0, 0.5f},
         {1, 0, 0},
         10.5f - r2,
         {-r2 / 2, 0, r2 / 2}},
        {"child of a turned, scaled parent",
         [](PhysicsHarness& s) -> Collider&
         {
             SceneObject& parent = s.Object("Parent", {5, 0, 0});
             parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
             parent.GetTransform().SetLocalScale({2, 2, 2});
             // Local +z of the parent points to world +x: the child sits 2 * 1 = 2 further along x.
             auto& b = s.With<BoxCollider>("Child", {0, 0, 0}, &parent);
             // Replaces the local position that came from asking for the world origin. The child
             // stands at x = 5 + 2 = 7 and its side is 1 * 2 = 2, so the near face is at x = 6, 16
             // from the start.
             b.GetTransform().SetLocalPosition({0, 0, 1});
             return b;
         },
         {-10, 0, 0},
         {1, 0, 0},
         16,
         {-1, 0, 0}},
        {"sphere takes the largest scale",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& c = s.With<SphereCollider>("Sphere", {0, 0, 0});
             // A sphere stays a sphere under uneven scale: radius 0.5 times the largest factor 3
             // is 1.5, even along x where the scale is 1, which gives 10 - 1.5 = 8.5.
             c.GetTransform().SetLocalScale({1, 3, 1});
             return c;
         },
         {-10, 0, 0},
         {1, 0, 0},
         8.5f,
         {-1, 0, 0}},
        {"capsule along x",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& c = s.With<CapsuleCollider>("Capsule", {0, 0, 0});
             // Direction 0 is the x axis. The height includes the round ends, so height 4 reaches
             // from x = -2 to 2 and the ray travels 8.
             c.direction = 0;
             c.height = 4;
             return c;
         },
         {-10, 0, 0},
         {1, 0, 0},
         8,
         {-1, 0, 0}},
        {"capsule height under twice the radius is a sphere",
         [](PhysicsHarness& s) -> Collider&
         {
             auto& c = s.With<CapsuleCollider>("Capsule", {0, 0, 0});
             // Height 0.2 is less than two caps of radius 0.5 need, so the radius wins: the top is
             // at y = 0.5 and not 0.1, which is 9.5 below the start.
             c.height = 0.2f;
             return c;
         },
         {0, 10, 0},
         {0, -1, 0},
         9.5f,
         {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        PhysicsHarness fresh;
        Collider& collider = c.build(fresh);
        RaycastHit hit;
        // A miss ends the test here, before the checks below read a hit that no query filled.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.name;
        EXPECT_EQ(hit.collider, &collider) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        ExpectNear(hit.normal, c.normal, c.name);
        ExpectNear(hit.point, c.origin + c.direction * c.distance, c.name);
    }
}

TEST_F(PhysicsScene, ShapesKeepUpWithMovesTurnsAndResizesStepAfterStep)
{
    // Each collider sits under a turned, scaled parent (a wave holding its enemies) or at the root; every
    // step moves it or its parent, and some steps turn, scale or resize it. After each step the shape the
    // world holds must be the one its transform and fields give, however many moves came before.
    struct Case
    {
        const char* name;
        std::function<Collider&(PhysicsHarness&, SceneObject& parent)> build;
        bool underParent;
    };
    const Case cases[] = {
        {"sphere with a body at the root",
         [](PhysicsHarness& s, SceneObject&) -> Collider&
         {
             auto& c = s.With<SphereCollider>("Sphere", {1, 2, 3});
             c.Owner().AddComponent<Rigidbody>();
             return c;
         },
         false},
        {"trigger capsule under the parent",
         [](PhysicsHarness& s, SceneObject& parent) -> Collider&
         {
             auto& c = s.With<CapsuleCollider>("Capsule", {0, 0, 0}, &parent);
             c.isTrigger = true;
             // The offset centre and the tilt make the bounds depend on rotation and scale as well
             // as on position.
             c.center = {0, 0.5f, 0};
             c.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
             return c;
         },
         true},
        {"box with a body under the parent",
         [](PhysicsHarness& s, SceneObject& parent) -> Collider&
         {
             auto& c = s.With<BoxCollider>("Box", {0, 0, 0}, &parent);
             c.Owner().AddComponent<Rigidbody>();
             c.size = {1, 2, 3};
             return c;
         },
         true},
    };
    for (const Case& c : cases)
    {
        PhysicsHarness h;
        // The half turn and the scale change how a child's local step looks in the world: z -0.071
        // becomes 0.071 * 1.5, about +0.107.
        SceneObject& parent = h.Object("Wave", {10, 0, 40});
        parent.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
        parent.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        Collider& collider = c.build(h, parent);
        Transform& t = collider.GetTransform();
        // Compares a shape worked out afresh from the transform and fields with the bounds the
        // collider reports. The step number in the message tells which of the changes below was
        // missed.
        auto check = [&](int step)
        {
            const Aabb want = collider.ComputeWorldShape().Bounds();
            const Aabb got = collider.Bounds();
            ExpectNear(got.min, want.min, std::string(c.name) + ", step " + std::to_string(step), 2e-4f);
            ExpectNear(got.max, want.max, std::string(c.name) + ", step " + std::to_string(step), 2e-4f);
        };
        for (int step = 0; step < 300; ++step)
        {
            // Walking: small steps, as an enemy does, for longer than the shape may move without a rebuild.
            t.SetLocalPosition(t.LocalPosition() + Vector3{0.013f, 0.0f, -0.071f});
            // Happens at steps 25, 75 and so on to 275, six rises of 0.3. The rise shows only in
            // the parent's transform, so a check of the child's local values alone would miss it.
            if (step % 50 == 25 && c.underParent) // the wave itself rises
                parent.GetTransform().SetLocalPosition(parent.GetTransform().LocalPosition() +
                                                       Vector3{0, 0.3f, 0});
            // The turn, the parent's scale, the size and the centre change fifty steps apart with
            // plain moves in between, so a shape that was merely shifted instead of rebuilt would
            // stay wrong in the checks that follow.
            if (step == 100) t.SetLocalRotation(Quaternion::Euler(0, 40, 0));
            if (step == 150) parent.GetTransform().SetLocalScale({2, 2, 2});
            if (step == 200)
            {
                // At most one of these casts succeeds. The size fields belong to the concrete
                // types, while center below is reached through Collider.
                if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) sphere->radius = 2;
                if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) capsule->height = 5;
                if (auto* box = dynamic_cast<BoxCollider*>(&collider)) box->size = {3, 1, 1};
            }
            if (step == 250) collider.center = {0.2f, 0, 0};
            // The step comes after the changes and before the check, as it brings the world's
            // shape up to date. The bodies have no velocity set here, so the movement comes from
            // the transforms alone.
            h.Steps(1);
            check(step);
        }
        // A ray still finds it where it stands now.
        const Vector3 at = collider.ComputeWorldShape().center;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + Vector3{0, 50, 0}, {0, -1, 0}, hit)) << c.name;
        EXPECT_EQ(hit.collider, &collider) << c.name;
    }
}

TEST_F(PhysicsScene, ShapesKeepUpWhileCollidersLeaveAndComeBackInTheMiddleOfTheList)
{
    // The world keeps what each shape was made from by the collider's place in its list, and a collider
    // that leaves hands its place to the last one: after every such swap each shape must still follow its
    // own transform, and the one that comes back starts afresh.
    std::vector<Collider*> colliders;
    // Even-numbered spheres hang under this holder and odd ones stand at the root, so the list
    // mixes shapes that depend on a parent with shapes that do not.
    SceneObject& holder = Object("Pool", {0, 0, 5});
    for (int i = 0; i < 12; ++i)
    {
        // Alike but for their place and speed, so that a mix-up of what they were made from would show.
        Collider* c = &With<SphereCollider>("Sphere" + std::to_string(i), {static_cast<float>(i), 0, 0},
                                            i % 2 == 0 ? &holder : nullptr);
        // In a step of 0.02 sphere i moves (0.5 + 0.1 * i) * 0.02 along z: 0.01 for the first and
        // 0.032 for the last.
        c->Owner().AddComponent<Rigidbody>().velocity = {0, 0, 0.5f + 0.1f * static_cast<float>(i)};
        colliders.push_back(c);
    }
    for (int step = 0; step < 90; ++step)
    {
        // Each step one collider in the middle leaves or comes back, and the holder moves now and then.
        Collider& toggled = *colliders[static_cast<std::size_t>((step * 5) % 12)];
        toggled.SetEnabled(!toggled.Enabled());
        // Sets a height rather than adding one: y is 0.3 at step 3 and 1.0 at step 10. Only the
        // even spheres go with it.
        if (step % 7 == 3) holder.GetTransform().SetLocalPosition({0, 0.1f * static_cast<float>(step), 5});
        Steps(1);
        for (Collider* c : colliders)
        {
            // A disabled collider has left the world's list, so its bounds are not expected to
            // follow.
            if (!c->Enabled()) continue;
            const Aabb want = c->ComputeWorldShape().Bounds();
            const Aabb got = c->Bounds();
            ExpectNear(got.min, want.min, c->Owner().Name() + ", step " + std::to_string(step), 2e-4f);
            ExpectNear(got.max, want.max, c->Owner().Name() + ", step " + std::to_string(step), 2e-4f);
        }
    }
}

TEST_F(PhysicsScene, AShapeFollowsItsObjectToANewParentWithTheSameLocalValues)
{
    SceneObject& left = Object("Left", {-10, 0, 0});
    SceneObject& right = Object("Right", {10, 0, 0});
    auto& sphere = With<SphereCollider>("Ball", {0, 0, 0}, &left); // 10 to the right of its parent
    Steps(1);
    ExpectNear(sphere.Bounds().min, {-0.5f, -0.5f, -0.5f}, "under the left parent");
    // Nothing of the ball's own transform changes, only whose child it is.
    sphere.Owner().SetParent(&right, false);
    Steps(1);
    // Passing false to SetParent kept the local x of 10, so the ball is now at 10 + 10 = 20 in the
    // world and its left side at 19.5.
    ExpectNear(sphere.Bounds().min, {19.5f, -0.5f, -0.5f}, "under the right parent");
    // The new parent moving carries it along.
    right.GetTransform().SetLocalPosition({20, 0, 0});
    Steps(1);
    ExpectNear(sphere.Bounds().min, {29.5f, -0.5f, -0.5f}, "after the parent moved");
}

TEST_F(PhysicsScene, InactiveDisabledAndDestroyedCollidersAreNeverFound)
{
    auto& near = With<BoxCollider>("Near", {2, 0, 0});
    auto& far = With<SphereCollider>("Far", {6, 0, 0});
    RaycastHit hit;
    std::array<Collider*, 4> found;
    // A miss gives null rather than whatever collider an earlier ray left in hit.
    auto firstHit = [&] { return Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit) ? hit.collider : nullptr; };
    ASSERT_EQ(firstHit(), &near);

    // No step runs between a switch and the next query, so the change has to count at once.
    near.SetEnabled(false);
    EXPECT_EQ(firstHit(), &far);
    EXPECT_FALSE(Physics::CheckSphere({2, 0, 0}, 0.1f));
    near.SetEnabled(true);
    EXPECT_EQ(firstHit(), &near);

    near.Owner().SetActive(false);
    EXPECT_EQ(firstHit(), &far);
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 0.6f, found), 0);
    near.Owner().SetActive(true);
    EXPECT_EQ(firstHit(), &near);

    // A destroyed object lives until the end of the frame, but queries no longer see it.
    Destroy(near.Owner());
    EXPECT_EQ(firstHit(), &far);
    // Ends the frame, after which the destroyed object is really gone and the world counts the far
    // sphere alone.
    Steps(1);
    EXPECT_EQ(firstHit(), &far);
    EXPECT_EQ(_runtime.Service<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(PhysicsScene, QueriesSeeMovesOfTheSameFrameUnlessAutoSyncIsOff)
{
    auto& box = With<BoxCollider>("Box", {2, 0, 0});
    RaycastHit hit;
    // Moved without a step: the near face is now at 4 - 0.5 = 3.5.
    box.GetTransform().SetPosition({4, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

    PhysicsWorld& world = _runtime.Service<PhysicsWorld>();
    // From here a query answers from the shapes last synced: the box stands at x = 8 but is still
    // hit at 3.5, until SyncTransforms() brings its face to 7.5.
    world.autoSyncTransforms = false;
    box.GetTransform().SetPosition({8, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f) << "stale until a sync";
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    box.GetTransform().SetPosition({2, 0, 0});
    // The step syncs although autoSyncTransforms is still off, so the face is found at 2 - 0.5 =
    // 1.5.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f) << "a physics step syncs";
}

TEST_F(PhysicsScene, LayerMasksUseTheObjectsLayerAndTriggerModeFiltersTriggers)
{
    auto& plain = With<BoxCollider>("Plain", {2, 0, 0});
    auto& trigger = With<BoxCollider>("Trigger", {4, 0, 0});
    trigger.isTrigger = true;
    plain.Owner().SetLayer(3);
    RaycastHit hit;
    // The mask names the layers to look at. With layer 3 alone the nearer plain box is hit; with
    // the complement the ray passes through it and reaches the trigger behind, as triggers count
    // unless the mode says otherwise.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, MaskOfLayer(3)));
    EXPECT_EQ(hit.collider, &plain);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, ~MaskOfLayer(3)));
    EXPECT_EQ(hit.collider, &trigger);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, ~MaskOfLayer(3),
                                  Physics::TriggerMode::Ignore));
    // A layer changed after the collider was enabled is picked up.
    plain.Owner().SetLayer(5);
    EXPECT_FALSE(Physics::CheckSphere({2, 0, 0}, 0.1f, MaskOfLayer(3)));
    EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 0.1f, MaskOfLayer(5)));
    // The path runs at y = 0.9, above the box's top at 0.5, so a thin ray would pass over it; the
    // radius of 0.5 reaches down to 0.4 and touches.
    EXPECT_TRUE(Physics::SphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}, hit, 10.0f, MaskOfLayer(5)));
    EXPECT_EQ(hit.collider, &plain);
}

TEST_F(PhysicsScene, NonAllocQueriesFillOnlyTheBuffer)
{
    // Nine boxes on a line: the multi-hit ray keeps at most the buffer's count, each collider once.
    std::vector<Collider*> boxes;
    for (int i = 0; i < 9; ++i)
        boxes.push_back(&With<BoxCollider>("Box" + std::to_string(i), {2.0f * (i + 1), 0, 0}));
    std::array<RaycastHit, 8> hits;
    const Ray ray{{0, 0, 0}, {1, 0, 0}};
    // The near faces are at 1.5, 3.5, 5.5, 7.5, 9.5, 11.5 and on, so a length of 10 reaches five
    // boxes, fewer than the buffer holds.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span<RaycastHit>(hits).first(7), 10.0f), 5);
    // Marks the slot just behind the span of seven, to be found untouched after a query that has
    // nine boxes to report.
    hits[7].distance = -1.0f;
    const int n = Physics::RaycastNonAlloc(ray, std::span<RaycastHit>(hits).first(7), 100.0f);
    ASSERT_EQ(n, 7);
    // The order of the hits is left open; what counts is that no two of them name the same
    // collider.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_NE(hits[i].collider, hits[j].collider);
    EXPECT_EQ(hits[7].distance, -1.0f) << "nothing written past the buffer";
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span<RaycastHit>(), 100.0f), 0);

    std::array<Collider*, 3> found{};
    // The sphere spans x = 2 to 8 and touches the boxes at 2, 4, 6 and 8. The result is the number
    // written, three, and not the four touched.
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 3.0f, found), 3);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 3.0f, std::span<Collider*>()), 0);

    LogCapture log;
    RaycastHit hit;
    // A zero direction, a negative radius, a NaN centre and a negative distance are each refused
    // with an empty answer and one log line, four in all.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::CheckSphere({std::nanf(""), 0, 0}, 1.0f));
    EXPECT_EQ(Physics::RaycastNonAlloc({{0, 0, 0}, {1, 0, 0}}, hits, -2.0f), 0);
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(PhysicsScene, RigidbodiesMoveByVelocityInFixedSteps)
{
    // A body needs no collider to move. Each step of 0.02 adds (0.2, 0, -0.1), and the wider
    // tolerance takes up the rounding of fifty additions.
    auto& body = With<Rigidbody>("Body", {0, 1, 0});
    body.velocity = {10, 0, -5};
    Steps(50); // one second of fixed steps
    ExpectNear(body.GetTransform().Position(), {10, 1, -5}, "moved", 1e-3f);

    _runtime.Clock().SetTimeScale(0.0f);
    Steps(10);
    ExpectNear(body.GetTransform().Position(), {10, 1, -5}, "paused", 1e-3f);
    _runtime.Clock().SetTimeScale(1.0f);

    body.SetEnabled(false);
    Steps(10);
    ExpectNear(body.GetTransform().Position(), {10, 1, -5}, "disabled", 1e-3f);
    body.SetEnabled(true);
    // Set before the next step, so the old velocity has no chance to move the body again. A NaN
    // that got into the position would stay there, as NaN plus anything is NaN.
    body.velocity = {std::nanf(""), 0, 0};
    Steps(1);
    ExpectNear(body.GetTransform().Position(), {10, 1, -5}, "NaN velocity ignored", 1e-3f);
}

TEST_F(PhysicsScene, TriggerEntersOncePerOverlapAndAgainAfterLeaving)
{
    // A wall volume and an enemy capsule that walks through it and back.
    auto& wall = With<BoxCollider>("Wall", {0, 0, 0});
    wall.isTrigger = true;
    // The faces are at x = -0.5 and 0.5, so the capsule of radius 0.5 overlaps while its centre is
    // between -1 and 1.
    wall.size = {1, 4, 4};
    std::vector<bool> taggedEnemy;
    Recorder(wall.Owner()).onEntered = [&](Collider& other)
    { taggedEnemy.push_back(other.CompareTag("Enemy")); };
    SceneObject& enemy = Object("Enemy", {-3, 0, 0});
    enemy.SetTag("Enemy");
    enemy.AddComponent<CapsuleCollider>();
    auto& body = enemy.AddComponent<Rigidbody>();
    Recorder(enemy);
    body.velocity = {5, 0, 0};

    // 0.1 units a step; the capsule (radius 0.5) touches the wall's face (x = -0.5) from x = -1.
    Steps(25);
    // After 25 steps the enemy is at x = -0.5, about five steps past first contact, yet each side
    // has a single entry. The comparison fixes the order too: the wall hears first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Wall.Enemy", "Enemy.Wall"}));
    Steps(10); // x = 0.5, inside
    EXPECT_TRUE(Take().empty()) << "still overlapping";
    Steps(20); // x = 2.5, clear of the wall
    EXPECT_TRUE(Take().empty());
    body.velocity = {-5, 0, 0};
    // The way back from x = 2.5 crosses x = 1 into the wall again, which is a new entry because
    // the overlap had ended.
    Steps(20); // back to x = 0.5
    EXPECT_EQ(Take(), (std::vector<std::string>{"Wall.Enemy", "Enemy.Wall"}));

    // Switching the collider off and on while inside is a new entry.
    enemy.GetComponent<CapsuleCollider>()->SetEnabled(false);
    // The body stands still at x = 0.5, so the collider's return is the one thing that can cause
    // an entry. The step in between runs without the collider and ends the old overlap.
    body.velocity = {};
    Steps(1);
    enemy.GetComponent<CapsuleCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Wall.Enemy", "Enemy.Wall"}));
    EXPECT_EQ(taggedEnemy, (std::vector<bool>{true, true, true})) << "the wall sees the enemy's tag";
}

TEST_F(PhysicsScene, EntryNeedsATriggerAndABody)
{
    struct Case
    {
        const char* name;
        bool volumeIsTrigger;
        bool moverIsTrigger;
        bool moverHasBody;
        bool bodyOnParent;
        bool entered;
    };
    const Case cases[] = {
        {"trigger volume, moving body", true, false, true, false, true},
        {"trigger body, solid volume", false, true, true, false, true},
        {"no trigger", false, false, true, false, false},
        {"no body", true, false, false, false, false},
        {"body on the parent moves the child's collider", true, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        PhysicsHarness s;
        // Radii of 0.5 with centres 3 apart: no overlap until the mover is placed at 0.5.
        auto& volume = s.With<SphereCollider>("Volume", {0, 0, 0});
        volume.isTrigger = c.volumeIsTrigger;
        s.Recorder(volume.Owner());
        SceneObject& mover = s.Object("Mover", {3, 0, 0});
        // The collider and recorder go on the holder, the body on the mover. When these differ, a
        // body further up must still count for the child's collider.
        SceneObject& holder = c.bodyOnParent ? s.Object("Part", {3, 0, 0}, &mover) : mover;
        holder.AddComponent<SphereCollider>().isTrigger = c.moverIsTrigger;
        s.Recorder(holder);
        if (c.moverHasBody) mover.AddComponent<Rigidbody>();
        // Moving by hand works the same as by velocity: the step finds the new overlap.
        mover.GetTransform().SetPosition({0.5f, 0, 0});
        s.Steps(1);
        // Both recorders write into the same journal, so any line counts as an entry, whichever
        // side heard it.
        EXPECT_EQ(!s.Take().empty(), c.entered) << c.name;
    }
}

TEST_F(PhysicsScene, EntriesComeAfterEveryBodyMovedAndSkipReceiversSwitchedOff)
{
    // Two bodies enter two volumes in the same step; the first call already sees the second body moved.
    auto& left = With<BoxCollider>("LeftVolume", {-5, 0, 0});
    auto& right = With<BoxCollider>("RightVolume", {5, 0, 0});
    left.isTrigger = right.isTrigger = true;
    Recorder(left.Owner());
    Recorder(right.Owner());
    SceneObject& a = Object("A", {-5, 0, 2});
    SceneObject& b = Object("B", {5, 0, 2});
    for (SceneObject* o : {&a, &b})
    {
        o->AddComponent<SphereCollider>().radius = 0.25f;
        o->AddComponent<Rigidbody>().velocity = {0, 0, -80}; // 1.6 units a step
        Recorder(*o);
    }
    std::vector<float> seenZ;
    // A looks at B during its own call: were calls made while bodies are still moving, B could be
    // seen at its old z = 2.
    a.GetComponent<TriggerRecorder>()->onEntered = [&](Collider&)
    { seenZ.push_back(b.GetTransform().Position().z); };
    Steps(1);
    ASSERT_EQ(seenZ.size(), 1u);
    // 2 - 80 * 0.02 = 0.4, where the sphere of radius 0.25 reaches into the box, whose face is at
    // z = 0.5.
    EXPECT_NEAR(seenZ[0], 0.4f, 1e-4f);
    // Two pairs with a recorder on each side give four lines. Taking them also empties the journal
    // for the next part.
    EXPECT_EQ(Take().size(), 4u);

    // A projectile that enters two volumes at once and switches itself off in its first call: it gets no
    // second call, while both volumes still hear of it.
    SceneObject& shot = Object("Shot", {0, 5, 0});
    shot.AddComponent<SphereCollider>().isTrigger = true;
    shot.AddComponent<Rigidbody>();
    Recorder(shot).onEntered = [&](Collider&) { shot.SetActive(false); };
    // The centres lie 0.3 to either side of the shot, so both boxes overlap it from the start and
    // both entries fall in one step.
    auto& v1 = With<BoxCollider>("V1", {0, 5, 0.3f});
    auto& v2 = With<BoxCollider>("V2", {0, 5, -0.3f});
    v1.isTrigger = v2.isTrigger = true;
    Recorder(v1.Owner());
    Recorder(v2.Owner());
    Steps(1);
    const std::vector<std::string> calls = Take();
    // rfind from position 0 tests for a prefix, so this counts the calls the shot itself received.
    // Which volume it heard of is left open.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& s) { return s.rfind("Shot.", 0) == 0; }),
              1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "V1.Shot"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "V2.Shot"), calls.end());
}

TEST_F(PhysicsScene, TriggerPairsOfIgnoredLayersDoNotEnter)
{
    auto& volume = With<BoxCollider>("Volume", {0, 0, 0});
    volume.isTrigger = true;
    volume.Owner().SetLayer(8);
    Recorder(volume.Owner());
    SceneObject& mover = Object("Mover", {0, 0, 0});
    mover.SetLayer(9);
    mover.AddComponent<SphereCollider>();
    mover.AddComponent<Rigidbody>();
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: the setting belongs to the pair, whatever the order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(1);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    // The two have overlapped all along, but the ignored pair had not been entered, so lifting the
    // rule brings the entry now. It is one line, as the mover has no recorder.
    Steps(1);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(PhysicsScene, BadColliderValuesLeaveTheWorldWithOneWarning)
{
    auto& box = With<BoxCollider>("Box", {2, 0, 0});
    LogCapture log;
    box.size = {1, std::nanf(""), 1};
    Steps(3);
    EXPECT_EQ(log.Count("NaN or infinite"), 1u);
    EXPECT_FALSE(Physics::CheckSphere({2, 0, 0}, 0.1f));
    // Mending the field is enough: the query takes the collider back in without a step or a
    // re-enable.
    box.size = {1, 1, 1};
    EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 0.1f));
    // A negative size or radius counts by its magnitude.
    box.size = {-2, 1, 1};
    // Size -2 counts as 2, so the face is at x = 3 and a sphere reaching back to 2.8 touches it.
    // With the former size 1 the box would end at 2.5 and be missed.
    EXPECT_TRUE(Physics::CheckSphere({2.9f, 0, 0}, 0.1f));
}

TEST_F(PhysicsScene, EditorFieldsReadFromDataFilesShapeTheColliders)
{
    // Each case builds a component by its registered name from data-file fields, then probes it.
    struct Case
    {
        const char* type;
        const char* fields;
        Vector3 origin;
        Vector3 direction;
        float distance; // < 0: the ray must miss
        bool trigger;
    };
    // The first box has its face at z = 2 - 1 = 1, so 11; the default box at -0.5, so 9.5; the
    // sphere has its top at 1 + 2 = 3, so 7; the capsule its tip at -1.5, so 8.5. The last ray
    // runs at y = 1: it would hit a capsule standing along y, but misses this one, which lies
    // along z with radius 0.25.
    const Case cases[] = {
        {"BoxCollider", R"({"center": [0, 0, 2], "size": [2, 2, 2]})", {0, 0, -10}, {0, 0, 1}, 11, false},
        {"BoxCollider", R"({"isTrigger": true})", {0, 0, -10}, {0, 0, 1}, 9.5f, true},
        {"SphereCollider", R"({"radius": 2, "center": [0, 1, 0]})", {0, 10, 0}, {0, -1, 0}, 7, false},
        {"CapsuleCollider",
         R"({"radius": 0.25, "height": 3, "direction": 2})",
         {0, 0, -10},
         {0, 0, 1},
         8.5f,
         false},
        {"CapsuleCollider",
         R"({"radius": 0.25, "height": 3, "direction": 2})",
         {0, 1, -10},
         {0, 0, 1},
         -1,
         false},
    };
    for (const Case& c : cases)
    {
        PhysicsHarness h;
        const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        // The fields are read while this pointer is the component's owner. Attach() then takes it
        // over, so the collider joins the scene with its values already set.
        std::unique_ptr<Component> component = type->makeComponent();
        LoadContext context(nullptr, "case");
        ASSERT_TRUE(context.ReadFields(*type, type->self(component.get()), nlohmann::json::parse(c.fields)))
            << c.type << " " << c.fields;
        auto* collider = dynamic_cast<Collider*>(&h.Object("Probe", {}).Attach(std::move(component)));
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->isTrigger, c.trigger);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit);
        // Settles hit or miss first, so that a distance is compared only for a ray that found
        // something.
        ASSERT_EQ(found, c.distance >= 0) << c.type << " " << c.fields;
        if (found)
        {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.type << " " << c.fields;
        }
    }

    // The body's velocity from a file moves it.
    PhysicsHarness h;
    const TypeInfo* body = TypeRegistry::Instance().Find("Rigidbody");
    ASSERT_NE(body, nullptr);
    std::unique_ptr<Component> component = body->makeComponent();
    LoadContext context(nullptr, "body");
    ASSERT_TRUE(context.ReadFields(*body, body->self(component.get()),
                                   nlohmann::json::parse(R"({"velocity": [0, 0, 5]})")));
    SceneObject& mover = h.Object("Mover", {});
    mover.Attach(std::move(component));
    h.Steps(50);
    ExpectNear(mover.GetTransform().Position(), {0, 0, 5}, "velocity from a file", 1e-3f);
}
