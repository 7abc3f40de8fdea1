#include "battle/cannons/Projectile.h"
#include "battle/enemies/EnemyManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace
{
// A battle in full swing: `count` enemies of the repository's Grunt template walking towards the wall
// and `count` projectiles of its projectile template in flight, in lanes one unit apart so that none of
// them touch (steady state: nothing spawns, dies or hits). Enemies walk in the even lanes, projectiles
// fly in the odd ones; 20 lanes of each up to 600, 50 for 2,000.
class Battle
{
public:
    explicit Battle(int count)
    {
        _runtime.Service<Engine::PhysicsWorld>();
        _runtime.Service<Engine::TweenEngine>();
        auto& assets = _runtime.Service<Engine::AssetDatabase>();
        assets.SetRoot(KESTRUNE_ASSETS_DIR);
        Engine::Scene& scene = _runtime.Scenes().CreateScene("Battle");
        scene.CreateObject("Managers").AddComponent<Kestrune::World::EnemyManager>();
        Engine::Template grunt;
        Engine::Template projectile;
        if (!assets.LoadTemplate("templates/battle/enemies/Grunt.json", grunt) ||
            !assets.LoadTemplate("templates/battle/effects/Projectile.json", projectile))
            return;
        Engine::SceneObject& poolObject = scene.CreateObject("Projectiles");
        poolObject.SetActive(false);
        auto& pool = poolObject.AddComponent<Engine::ObjectPool>();
        pool.objectTemplate = projectile;
        pool.capacity = count;
        poolObject.SetActive(true);

        const int lanes = count > 600 ? 50 : 20;
        const Engine::Quaternion facingWall = Engine::Quaternion::Euler(0, 180, 0);
        for (int i = 0; i < count; ++i)
        {
            const float lane = static_cast<float>(2 * (i % lanes));
            const float row = static_cast<float>(2 * (i / lanes));
            grunt.Clone({lane, 0, 40 + row}, facingWall);
            const Engine::Vector3 muzzle{lane + 1, 0.4f, 0.6f + row};
            if (auto* p = pool.Spawn<Kestrune::World::Projectile>(muzzle))
                p->Shoot(muzzle, {0, 0, 1}, 10.0f, 10);
        }
        _ready = true;
        for (int i = 0; i < 30; ++i)
            _runtime.StepFrame();
    }
    bool Ready() const { return _ready; }
    Engine::Runtime& Runtime() { return _runtime; }

private:
    Engine::Runtime _runtime;
    bool _ready = false;
};

void Report(benchmark::State& state, int count)
{
    state.SetItemsProcessed(state.iterations() * count * 2);
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One 60 Hz frame: the per-frame calls of every enemy and of its animator and feedback player, the
// physics steps due (0.02 s each: 5 in 6 frames take one) that move the projectiles, bring every collider
// up to date and look for trigger pairs, routines and tweens.
void BM_BattleFrame(benchmark::State& state)
{
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    {
        const int count = static_cast<int>(state.range(0));
        Battle battle(count);
        if (!battle.Ready()) state.SkipWithError("the battle templates could not be loaded");
        for (auto _ : state)
            battle.Runtime().StepFrame();
        Report(state, count);
        // Entries of the per-frame list: the components with per-frame work.
        state.counters["per_frame_calls"] = static_cast<double>(battle.Runtime().Dispatch().FrameListSize());
    }
    Engine::Log::RemoveSink(quiet);
}
BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(600)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The physics step of the same battle alone (one 0.02 s step), to split the frame's cost.
void BM_BattlePhysicsStep(benchmark::State& state)
{
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    {
        const int count = static_cast<int>(state.range(0));
        Battle battle(count);
        if (!battle.Ready()) state.SkipWithError("the battle templates could not be loaded");
        auto& physics = battle.Runtime().Service<Engine::PhysicsWorld>();
        for (auto _ : state)
            physics.Step(0.02f);
        Report(state, count);
    }
    Engine::Log::RemoveSink(quiet);
}
BENCHMARK(BM_BattlePhysicsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
} // namespace
