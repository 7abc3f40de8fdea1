/*
 * Measures heap allocations while an object pool is worked hard, and expects none once it is warm.
 * The test builds a pool in a fresh scene, then runs two spawn and despawn patterns against it in
 * turn. Each pattern runs a few unmeasured frames first, then a measured batch between two
 * readings of the allocation counter. Both patterns share the pool and the list of spawned
 * objects, so the second starts from what the first left.
 */
#include "engine/core/Runtime.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace
{
struct Resettable : Component, IPoolable
{
    int spawns = 0;
    int frames = 0;
    void OnSpawned() override { ++spawns; }
    void OnDespawned() override {}
    void OnFrame() override { ++frames; }
};

constexpr int PerFrame = 200;
} // namespace

TEST(PoolAllocation, WarmFramesOfSpawnsAndDespawnsAllocateNothing)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Allocation");
    SceneObject& poolObject = scene.CreateObject("Projectiles");
    // The pool's object stays inactive until capacity, overflow and factory are set, so activation
    // at the end of the setup finds them all in place.
    poolObject.SetActive(false);
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
    pool.capacity = 2 * PerFrame;
    pool.overflow = ObjectPool::Overflow::Refuse;
    pool.SetFactory(
        [](SceneObject& parent)
        {
            SceneObject& o = parent.CreateChild("Projectile");
            o.AddComponent<Resettable>();
            return &o;
        });
    poolObject.SetActive(true);

    // Sized before any counting, so storing the spawned pointers never allocates inside a measured
    // frame.
    std::vector<SceneObject*> spawned(PerFrame, nullptr);
    const Vector3 muzzle{0.0f, 1.0f, 2.0f};
    const struct
    {
        const char* pattern;
        std::function<void()> frame;
    } patterns[] = {
        {"spawned and despawned within the frame",
         [&]
         {
             for (auto& o : spawned)
                 o = pool.Spawn(muzzle);
             for (SceneObject* o : spawned)
                 if (o) pool.Despawn(*o);
             runtime.StepFrame();
         }},
        {"a volley a frame, despawned in the next",
         [&]
         {
             for (auto& o : spawned)
             {
                 // On this pattern's first frame the list still holds objects the previous pattern
                 // has already despawned; IsSpawned keeps them from being despawned twice.
                 if (o && pool.IsSpawned(*o)) pool.Despawn(*o);
                 o = pool.Spawn(muzzle);
             }
             runtime.StepFrame();
         }},
    };
    for (const auto& p : patterns)
    {
        SCOPED_TRACE(p.pattern);
        // Warm-up: every copy wakes once (creation calls, the per-frame list).
        for (int i = 0; i < 3; ++i)
            p.frame();
        const std::size_t before = Testing::AllocationCount();
        for (int i = 0; i < 5; ++i)
            p.frame();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        for (SceneObject* o : spawned)
            ASSERT_TRUE(o);
    }
    EXPECT_EQ(pool.CountAll(), static_cast<std::size_t>(2 * PerFrame)) << "no growth once warm";
}
