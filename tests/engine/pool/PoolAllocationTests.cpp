#include "engine/core/Runtime.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace
{
struct Resettable : Component, IPoolable
{
    int spawns = 0;
    void OnSpawned() override { ++spawns; }
    void OnDespawned() override {}
};

constexpr int PerFrame = 200;

// Allocations of `frames` frames of `cycle`, measured around the cycle only (the frame step of the
// object model is not under test here).
template <class F> std::size_t CountAllocations(Runtime& runtime, int frames, F&& cycle)
{
    std::size_t total = 0;
    for (int f = 0; f < frames; ++f)
    {
        const std::size_t before = Testing::AllocationCount();
        cycle();
        total += Testing::AllocationCount() - before;
        runtime.StepFrame();
    }
    return total;
}
} // namespace

TEST(PoolAllocation, WarmSpawnAndDespawnAllocateNothingBeyondTheActivationItself)
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Allocation");
    SceneObject& poolObject = scene.CreateObject("Projectiles");
    poolObject.SetActive(false);
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
    pool.capacity = PerFrame;
    pool.overflow = ObjectPool::Overflow::Refuse;
    pool.SetFactory(
        [](SceneObject& parent)
        {
            SceneObject& o = parent.CreateChild("Projectile");
            o.AddComponent<Resettable>();
            return &o;
        });
    poolObject.SetActive(true);

    // The same activations without the pool: objects shaped like the copies, switched on and off.
    std::vector<SceneObject*> plain;
    SceneObject& plainParent = scene.CreateObject("Plain");
    for (int i = 0; i < PerFrame; ++i)
    {
        SceneObject& o = plainParent.CreateChild("Projectile");
        o.SetActive(false);
        o.AddComponent<Resettable>();
        o.AddComponent<PooledObject>();
        plain.push_back(&o);
    }

    std::vector<SceneObject*> spawned(PerFrame, nullptr);
    const Vector3 muzzle{0.0f, 1.0f, 2.0f};
    auto poolCycle = [&]
    {
        for (int i = 0; i < PerFrame; ++i)
            spawned[static_cast<std::size_t>(i)] = pool.Spawn(muzzle);
        for (SceneObject* o : spawned)
            if (o) pool.Despawn(*o);
    };
    auto plainCycle = [&]
    {
        for (SceneObject* o : plain)
            o->SetActive(true);
        for (SceneObject* o : plain)
            o->SetActive(false);
    };
    // Warm-up: every copy wakes once (creation calls, the per-frame list, the pool's scratch).
    CountAllocations(runtime, 2, poolCycle);
    CountAllocations(runtime, 2, plainCycle);

    const std::size_t pooled = CountAllocations(runtime, 5, poolCycle);
    const std::size_t activations = CountAllocations(runtime, 5, plainCycle);
    for (SceneObject* o : spawned)
        ASSERT_TRUE(o);
    EXPECT_EQ(pool.CountAll(), static_cast<std::size_t>(PerFrame)) << "no growth once warm";
    EXPECT_LE(pooled, activations) << "the pool itself allocates on a warm spawn or despawn";
}
