// Queries against 1,000 static turned boxes: ours and Bullet's collision world side by side, on the same
// boxes and the same seeded rays. Compare items_per_second of each BM_Ours... line with its BM_Bullet...
// twin. Before timing, each benchmark checks its side's answers on every probe against a brute-force
// reference (every box tested exactly, no broadphase): ours must match it exactly (the run fails if not),
// Bullet's share of agreeing answers is shown as the matches_reference counter.
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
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
// Room for every hit of one ray (the most any probe meets is well under this).
constexpr int AllHitsCapacity = 64;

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
        // Probes start in free space: a ray that starts inside a box is defined differently by the two sides
        // (ours does not hit that box), which would make the answers incomparable.
        while (probes.size() < QueryCount)
        {
            const Probe p{
                {x(rng), y(rng), x(rng)}, Vector3{n(rng), n(rng), n(rng)}.Normalized(), radius(rng)};
            const bool inside =
                std::any_of(boxes.begin(), boxes.end(),
                            [&](const FieldBox& b)
                            {
                                const Shape s = Shape::MakeBox(b.center, b.half, b.rotation);
                                return Intersection::SqrDistancePointShape(s, p.origin) == 0.0f;
                            });
            if (!inside) probes.push_back(p);
        }
    }
};

const Field& TheField()
{
    static const Field field;
    return field;
}

// Our world, and the box index of each of its shape ids (boxes are added in order into a fresh world).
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
int BoxOf(ShapeId id)
{
    return static_cast<int>(id.index1) - 1;
}

// The brute-force reference: every box tested with the exact tests, one after another.
const std::vector<Shape>& ReferenceShapes()
{
    static const std::vector<Shape> shapes = []
    {
        std::vector<Shape> out;
        for (const FieldBox& b : TheField().boxes)
            out.push_back(Shape::MakeBox(b.center, b.half, b.rotation));
        return out;
    }();
    return shapes;
}
struct NearestHit
{
    int box = -1; // -1: no hit
    float distance = 0.0f;
};
// Queries take any direction and make it unit length themselves; the reference does the same.
Vector3 UnitDirection(const Probe& p)
{
    return p.direction / p.direction.Magnitude();
}
NearestHit ReferenceRay(const Probe& p, float radius)
{
    const Vector3 direction = UnitDirection(p);
    NearestHit best;
    const auto& shapes = ReferenceShapes();
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
    {
        ShapeHit h;
        const bool hit = radius > 0.0f ? Intersection::SphereCastShape(shapes[i], p.origin, radius, direction,
                                                                       RayLength, h)
                                       : Intersection::RayShape(shapes[i], p.origin, direction, RayLength, h);
        if (hit && (best.box < 0 || h.distance < best.distance)) best = {i, h.distance};
    }
    return best;
}
std::vector<int> ReferenceAllHits(const Probe& p)
{
    std::vector<int> boxes;
    const auto& shapes = ReferenceShapes();
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
    {
        ShapeHit h;
        if (Intersection::RayShape(shapes[i], p.origin, UnitDirection(p), RayLength, h)) boxes.push_back(i);
    }
    return boxes;
}
std::vector<int> ReferenceOverlaps(const Probe& p)
{
    std::vector<int> boxes;
    const auto& shapes = ReferenceShapes();
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
        if (Intersection::SphereOverlapsShape(shapes[i], p.origin, p.radius)) boxes.push_back(i);
    return boxes;
}
// Both sides agree on a nearest hit: the same box (or boxes hit at the very same distance) within
// `tolerance` world units, or no hit on both sides.
bool SameNearest(const NearestHit& reference, int box, float distance, float tolerance)
{
    if (reference.box < 0 || box < 0) return reference.box == box;
    return std::fabs(reference.distance - distance) <= tolerance &&
           (box == reference.box || distance == reference.distance);
}

// Checks a side's answers on every probe: sets the counter, and fails the benchmark when `exact` is asked
// and one answer differs.
template <class Agrees> void CheckAnswers(benchmark::State& state, bool exact, Agrees&& agrees)
{
    int matched = 0;
    for (const Probe& p : TheField().probes)
        matched += agrees(p) ? 1 : 0;
    state.counters["matches_reference"] = static_cast<double>(matched) / QueryCount;
    if (exact && matched != QueryCount) state.SkipWithError("answers differ from the brute-force reference");
}

void BM_OursRaycast(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    CheckAnswers(state, true,
                 [&](const Probe& p)
                 {
                     ShapeHit hit;
                     const bool found = world.Raycast({p.origin, p.direction}, RayLength, {}, hit);
                     return SameNearest(ReferenceRay(p, 0.0f), found ? BoxOf(hit.shape) : -1, hit.distance,
                                        0.0f);
                 });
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
    ShapeHit buffer[AllHitsCapacity];
    CheckAnswers(state, true,
                 [&](const Probe& p)
                 {
                     const int n = world.RaycastAll({p.origin, p.direction}, RayLength, {}, buffer);
                     std::vector<int> boxes;
                     for (int k = 0; k < n; ++k)
                         boxes.push_back(BoxOf(buffer[k].shape));
                     std::sort(boxes.begin(), boxes.end());
                     return n < AllHitsCapacity && boxes == ReferenceAllHits(p);
                 });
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
    CheckAnswers(
        state, true,
        [&](const Probe& p)
        {
            ShapeHit hit;
            const bool found = world.SphereCast({p.origin, p.direction}, CastRadius, RayLength, {}, hit);
            return SameNearest(ReferenceRay(p, CastRadius), found ? BoxOf(hit.shape) : -1, hit.distance,
                               0.0f);
        });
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

// The yes/no overlap query on its own: there is no like-for-like Bullet query, so it stands against a plain
// yes/no scan of every box that stops at the first overlap.
void BM_OursCheckSphere(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    CheckAnswers(state, true,
                 [&](const Probe& p)
                 { return world.CheckSphere(p.origin, p.radius, {}) == !ReferenceOverlaps(p).empty(); });
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        benchmark::DoNotOptimize(world.CheckSphere(p.origin, p.radius, {}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OursCheckSphere);

void BM_BruteCheckSphere(benchmark::State& state)
{
    const auto& shapes = ReferenceShapes();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Probe& p = probes[i++ & (QueryCount - 1)];
        bool any = false;
        for (const Shape& shape : shapes)
            if ((any = Intersection::SphereOverlapsShape(shape, p.origin, p.radius))) break;
        benchmark::DoNotOptimize(any);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteCheckSphere);

void BM_OursOverlapSphere(benchmark::State& state)
{
    const CollisionWorld& world = OurWorld();
    const auto& probes = TheField().probes;
    std::size_t i = 0;
    ShapeId found[AllHitsCapacity];
    CheckAnswers(state, true,
                 [&](const Probe& p)
                 {
                     const int n = world.OverlapSphere(p.origin, p.radius, {}, found);
                     std::vector<int> boxes;
                     for (int k = 0; k < n; ++k)
                         boxes.push_back(BoxOf(found[k]));
                     std::sort(boxes.begin(), boxes.end());
                     return n < AllHitsCapacity && boxes == ReferenceOverlaps(p);
                 });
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
            object->setUserIndex(static_cast<int>(objects.size()));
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

// Bullet's answers are compared with the reference within this many world units (its boxes are exact, its
// ray and sweep methods are not quite).
constexpr float BulletTolerance = 0.02f;

int IndexOf(const btCollisionObject* object)
{
    return object ? object->getUserIndex() : -1;
}

void BM_BulletRaycast(benchmark::State& state)
{
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    CheckAnswers(state, false,
                 [&](const Probe& p)
                 {
                     const btVector3 from = ToBt(p.origin);
                     const btVector3 to = ToBt(p.origin + p.direction * RayLength);
                     btCollisionWorld::ClosestRayResultCallback result(from, to);
                     world.rayTest(from, to, result);
                     return SameNearest(ReferenceRay(p, 0.0f),
                                        result.hasHit() ? IndexOf(result.m_collisionObject) : -1,
                                        result.m_closestHitFraction * RayLength, BulletTolerance);
                 });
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
    CheckAnswers(state, false,
                 [&](const Probe& p)
                 {
                     const btVector3 from = ToBt(p.origin);
                     const btVector3 to = ToBt(p.origin + p.direction * RayLength);
                     btCollisionWorld::AllHitsRayResultCallback result(from, to);
                     world.rayTest(from, to, result);
                     std::vector<int> boxes;
                     for (int k = 0; k < result.m_collisionObjects.size(); ++k)
                         boxes.push_back(IndexOf(result.m_collisionObjects[k]));
                     std::sort(boxes.begin(), boxes.end());
                     boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
                     return boxes == ReferenceAllHits(p);
                 });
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
    CheckAnswers(state, false,
                 [&](const Probe& p)
                 {
                     btTransform from;
                     btTransform to;
                     from.setIdentity();
                     to.setIdentity();
                     from.setOrigin(ToBt(p.origin));
                     to.setOrigin(ToBt(p.origin + p.direction * RayLength));
                     btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
                     world.convexSweepTest(&ball, from, to, result);
                     return SameNearest(ReferenceRay(p, CastRadius),
                                        result.hasHit() ? IndexOf(result.m_hitCollisionObject) : -1,
                                        result.m_closestHitFraction * RayLength, BulletTolerance);
                 });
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

// Every box the sphere touches, into a buffer: the like-for-like twin of BM_OursOverlapSphere.
void BM_BulletSphereContactTest(benchmark::State& state)
{
    struct Collect : btCollisionWorld::ContactResultCallback
    {
        std::vector<int>* boxes = nullptr;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override
        {
            // Bullet also reports shapes within its contact threshold; only touching ones count, as ours.
            if (point.getDistance() > 0) return 0;
            // One side is the probe (user index -1), the other a box.
            const int box =
                std::max(a->getCollisionObject()->getUserIndex(), b->getCollisionObject()->getUserIndex());
            if (boxes->size() < AllHitsCapacity) boxes->push_back(box);
            return 0;
        }
    };
    btCollisionWorld& world = TheBulletField().world;
    const auto& probes = TheField().probes;
    std::vector<std::unique_ptr<btSphereShape>> balls;
    for (const Probe& p : probes)
        balls.push_back(std::make_unique<btSphereShape>(p.radius));
    btCollisionObject probe;
    probe.setUserIndex(-1);
    std::vector<int> boxes;
    boxes.reserve(AllHitsCapacity);
    auto contacts = [&](std::size_t k)
    {
        probe.setCollisionShape(balls[k].get());
        btTransform t;
        t.setIdentity();
        t.setOrigin(ToBt(probes[k].origin));
        probe.setWorldTransform(t);
        boxes.clear();
        Collect result;
        result.boxes = &boxes;
        world.contactTest(&probe, result);
    };
    std::size_t checked = 0;
    CheckAnswers(state, false,
                 [&](const Probe& p)
                 {
                     contacts(checked++);
                     std::sort(boxes.begin(), boxes.end());
                     boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
                     return boxes == ReferenceOverlaps(p);
                 });
    std::size_t i = 0;
    for (auto _ : state)
    {
        contacts(i++ & (QueryCount - 1));
        benchmark::DoNotOptimize(boxes.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletSphereContactTest);
#endif
} // namespace
