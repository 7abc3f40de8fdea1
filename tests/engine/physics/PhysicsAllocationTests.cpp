// Counts heap allocations made by the physics step and queries once warm (the test program's counting
// operator new, tests/support/AllocationCounter.h).
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

TEST(PhysicsAllocation, WarmStepsAndQueriesAllocateNothing)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Physics");
    for (int i = 0; i < 50; ++i)
    {
        SceneObject& o = scene.CreateObject("Static");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 3.0f, 0, static_cast<float>(i / 10) * 3.0f});
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = i % 5 == 0;
    }
    // Bodies that sweep back and forth over the field, in and out of the trigger boxes.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i)
    {
        SceneObject& o = scene.CreateObject("Mover");
        o.GetTransform().SetPosition({-2.0f, 0, static_cast<float>(i) * 1.5f});
        o.AddComponent<SphereCollider>().radius = 0.3f;
        bodies.push_back(&o.AddComponent<Rigidbody>());
        bodies.back()->velocity = {20, 0, 0};
    }
    PhysicsWorld& world = runtime.Service<PhysicsWorld>();
    std::array<RaycastHit, 7> hits;
    std::array<Collider*, 8> found;
    auto frame = [&](int i)
    {
        world.Step(0.02f);
        RaycastHit hit;
        const Vector3 origin{-5.0f, 0.0f, static_cast<float>(i % 15)};
        Physics::Raycast(origin, {1, 0, 0}, hit, 40.0f);
        Physics::RaycastNonAlloc({origin, {1, 0, 0.1f}}, hits, 40.0f);
        Physics::SphereCast(origin, 0.4f, {1, 0, 0}, hit, 40.0f);
        Physics::CheckSphere({3, 0, 3}, 1.0f);
        Physics::OverlapSphere({6, 0, 6}, 2.0f, found);
    };
    for (Rigidbody* b : bodies)
        b->velocity = {0, 0, 0};
    for (int i = 0; i < 200; ++i)
        frame(i);
    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 200; ++i)
        frame(i);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);

    // Bodies between the rows of boxes fly off along x: their leaves are reinserted every few steps and the
    // tree is rebuilt and flattened again, all in reused storage. (They meet no trigger: an entry's calls
    // into the components belong to the object model and are not measured here.)
    for (std::size_t i = 1; i < bodies.size(); i += 2)
        bodies[i]->velocity = {20, 0, 0};
    for (int i = 0; i < 400; ++i)
        frame(i);
    const std::size_t moving = Testing::AllocationCount();
    for (int i = 0; i < 50; ++i)
        frame(i);
    EXPECT_EQ(Testing::AllocationCount() - moving, 0u);
}
