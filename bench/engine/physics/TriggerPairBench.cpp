// The collision world's share of a battle step, without the object model: state.range(0) walking trigger
// capsules and as many flying spheres, all with a body, in lanes one unit apart (nothing touches), moved
// every step. One iteration: every shape's move, the broadphase refresh and the trigger-pair search.
#include "engine/physics/CollisionWorld.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
using namespace Engine;

void BM_TriggerPairStep(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int lanes = count > 600 ? 50 : 20;
    CollisionWorld world;
    struct Mover
    {
        ShapeId id;
        Vector3 at;
        float speed;
        bool capsule;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < count; ++i)
    {
        const float lane = static_cast<float>(2 * (i % lanes));
        const float row = static_cast<float>(2 * (i / lanes));
        CollisionWorld::ShapeOptions enemy;
        enemy.layer = 8;
        enemy.trigger = true;
        enemy.hasBody = true;
        enemy.group = static_cast<std::uint64_t>(2 * i + 1);
        const Vector3 feet{lane, 0, 40 + row};
        movers.push_back(
            {world.Add(Shape::MakeCapsule(feet + Vector3{0, 0.35f, 0}, feet + Vector3{0, 1.25f, 0}, 0.35f),
                       enemy),
             feet, -1.5f, true});
        CollisionWorld::ShapeOptions shot;
        shot.layer = 9;
        shot.hasBody = true;
        shot.group = static_cast<std::uint64_t>(2 * i + 2);
        const Vector3 muzzle{lane + 1, 0.4f, 0.6f + row};
        movers.push_back({world.Add(Shape::MakeSphere(muzzle, 0.15f), shot), muzzle, 10.0f, false});
    }
    std::vector<ShapePair> entered;
    auto step = [&]
    {
        for (Mover& m : movers)
        {
            m.at.z += m.speed * 0.02f;
            // Both wrap round within 200 units: a leaf that jumps back makes the tree refit loose now and
            // then.
            if (m.at.z > 200.0f) m.at.z -= 200.0f;
            if (m.at.z < 0.0f) m.at.z += 200.0f;
            world.SetShape(m.id, m.capsule ? Shape::MakeCapsule(m.at + Vector3{0, 0.35f, 0},
                                                                m.at + Vector3{0, 1.25f, 0}, 0.35f)
                                           : Shape::MakeSphere(m.at, 0.15f));
        }
        world.Optimize();
        world.UpdateTriggerPairs(entered);
    };
    for (int i = 0; i < 10; ++i)
        step();
    for (auto _ : state)
    {
        step();
        benchmark::DoNotOptimize(entered.data());
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
    state.counters["ns_per_shape"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerPairStep)->Arg(200)->Arg(600)->Arg(2000)->Unit(benchmark::kMicrosecond);
} // namespace
