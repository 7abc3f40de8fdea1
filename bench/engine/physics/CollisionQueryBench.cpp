// Queries against 1,000 static turned boxes: ours and Bullet's collision world side by side, on the same
// boxes and the same seeded rays. Compare items_per_second of each BM_Ours... line with its BM_Bullet...
// twin.
#include "engine/physics/CollisionWorld.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

#if __has_include(<btBulletCollisionCommon.h>)
#include <btBulletCollisionCommon.h>
#define KESTRUNE_BENCH_BULLET 1
#endif

namespace
{
using namespace Engine;

constexpr int BoxCount = 1000;
constexpr int QueryCount = 4096;
constexpr float RayLength = 40.0f;
constexpr float CastRadius = 0.3f;

struct FieldBox
{
    Vector3 center;
    Vector3 half;
    Quaternion rotation;
};

struct Probe
{
    Vector3 origin;
    Vector3 direction;
    float radius;
};

// Boxes of 0.5 to 2 units, turned at random, scattered through a 40 x 10 x 40 field, and rays from random
// points of the field in random directions, 40 units long (about 60% of them hit); overlap probes are
// spheres of 0.3 to 1.5 at random points of the field.
struct Field
{
    std::vector<FieldBox> boxes;
    std::vector<Probe> probes;

    Field()
    {
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> x(-20.0f, 20.0f);
        std::uniform_real_distribution<float> y(-5.0f, 5.0f);
        std::uniform_real_distribution<float> half(0.25f, 1.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        std::uniform_real_distribution<float> radius(0.3f, 1.5f);
        std::normal_distribution<float> n;
        for (int i = 0; i < BoxCount; ++i)
            boxes.push_back({{x(rng), y(rng), x(rng)},
                             {half(rng), half(rng), half(rng)},
                             Quaternion::Euler(angle(rng), angle(rng), angle(rng))});
        for (int i = 0; i < QueryCount; ++i)
            probes.push_back(
                {{x(rng), y(rng), x(rng)}, Vector3{n(rng), n(rng), n(rng)}.Normalized(), radius(rng)});
    }
};

const Field& TheField()
{
    static const Field field;
    return field;
}

const CollisionWorld& OurWorld()
{
    static const std::unique_ptr<CollisionWorld> world = []
    {
        auto w = std::make_unique<CollisionWorld>();
        for (const FieldBox& b : TheField().boxes)
            w->Add(Shape::MakeBox(b.center, b.half, b.rotation));
        w->Optimize();
        return w;
    }();
    return *world;
}

void BM_OursRaycast(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        ShapeHit hit;
        hits += world.Raycast({p.origin, p.direction}, RayLength, {}, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OursRaycast);

void BM_OursRaycastAll(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    ShapeHit buffer[7];
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        benchmark::DoNotOptimize(world.RaycastAll({p.origin, p.direction}, RayLength, {}, buffer));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OursRaycastAll);

void BM_OursSphereCast(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        ShapeHit hit;
        benchmark::DoNotOptimize(world.SphereCast({p.origin, p.direction}, CastRadius, RayLength, {}, hit));
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OursSphereCast);

void BM_OursCheckSphere(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        benchmark::DoNotOptimize(world.CheckSphere(p.origin, p.radius, {}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OursCheckSphere);

void BM_OursOverlapSphere(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    ShapeId found[16];
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        benchmark::DoNotOptimize(world.OverlapSphere(p.origin, p.radius, {}, found));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OursOverlapSphere);

#ifdef KESTRUNE_BENCH_BULLET
btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// Bullet's collision world with its default broadphase and ray method, holding the same boxes.
struct BulletField
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletField()
    {
        for (const FieldBox& b : TheField().boxes)
        {
            shapes.push_back(std::make_unique<btBoxShape>(ToBt(b.half)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            btTransform t;
            t.setIdentity();
            t.setOrigin(ToBt(b.center));
            t.setRotation(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w));
            object->setWorldTransform(t);
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
};

BulletField& TheBulletField()
{
    static BulletField field;
    return field;
}

void BM_BulletRaycast(benchmark::State& state)
{
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        const btVector3 from = ToBt(p.origin);
        const btVector3 to = ToBt(p.origin + p.direction * RayLength);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BulletRaycast);

void BM_BulletRaycastAll(benchmark::State& state)
{
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        const btVector3 from = ToBt(p.origin);
        const btVector3 to = ToBt(p.origin + p.direction * RayLength);
        btCollisionWorld::AllHitsRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        benchmark::DoNotOptimize(result.m_collisionObjects.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletRaycastAll);

void BM_BulletSphereCast(benchmark::State& state)
{
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    btSphereShape ball(CastRadius);
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        btTransform from;
        btTransform to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(ToBt(p.origin));
        to.setOrigin(ToBt(p.origin + p.direction * RayLength));
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        world.convexSweepTest(&ball, from, to, result);
        benchmark::DoNotOptimize(result.m_closestHitFraction);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletSphereCast);

// Bullet has no boolean sphere test; its contact test with a sphere object stands for both overlap queries.
void BM_BulletSphereContactTest(benchmark::State& state)
{
    struct Count : btCollisionWorld::ContactResultCallback
    {
        int count = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            ++count;
            return 0;
        }
    };
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    std::vector<std::unique_ptr<btSphereShape>> balls;
    for (const Probe& p : probes)
        balls.push_back(std::make_unique<btSphereShape>(p.radius));
    btCollisionObject probe;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::size_t k = i++ & (QueryCount - 1);
        probe.setCollisionShape(balls[k].get());
        btTransform t;
        t.setIdentity();
        t.setOrigin(ToBt(probes[k].origin));
        probe.setWorldTransform(t);
        Count result;
        world.contactTest(&probe, result);
        benchmark::DoNotOptimize(result.count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletSphereContactTest);
#endif
} // namespace
