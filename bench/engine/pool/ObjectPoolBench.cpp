#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/effects/FloatingNumber.h"
#include "engine/effects/FloatingNumbers.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
struct Shot : Engine::Component, Engine::IPoolable
{
    int spawns = 0;
    void OnSpawned() override { ++spawns; }
    void OnDespawned() override {}
};

// The steady state of a volley a frame: a warm pool of 2 x `count` projectiles; one iteration despawns
// the `count` spawned in the previous frame, spawns `count` new ones at a muzzle and steps the frame.
// Reported per spawn-and-despawn pair.
void BM_PoolSpawnDespawnFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& holder = scene.CreateObject("Projectiles");
    holder.SetActive(false);
    Engine::ObjectPool& pool = holder.AddComponent<Engine::ObjectPool>();
    pool.capacity = 2 * count;
    pool.overflow = Engine::ObjectPool::Overflow::Refuse;
    pool.SetFactory(
        [](Engine::SceneObject& parent)
        {
            Engine::SceneObject& o = parent.CreateChild("Projectile");
            o.AddComponent<Shot>();
            return &o;
        });
    holder.SetActive(true);
    std::vector<Engine::SceneObject*> spawned(static_cast<std::size_t>(count), nullptr);
    const Engine::Vector3 muzzle{0.0f, 1.0f, 2.0f};
    auto frame = [&]
    {
        for (auto& o : spawned)
        {
            if (o) pool.Despawn(*o);
            o = pool.Spawn(muzzle);
        }
        runtime.StepFrame();
    };
    frame();
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolSpawnDespawnFrame)->Arg(200);

// The same frames with bare objects switched off and on (what a despawn and a spawn cost the object
// model), to tell the pool's own share from the activation's.
void BM_ActivateDeactivateFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& holder = scene.CreateObject("Plain");
    std::vector<Engine::SceneObject*> plain;
    for (int i = 0; i < 2 * count; ++i)
    {
        Engine::SceneObject& o = holder.CreateChild("Projectile");
        o.SetActive(false);
        o.AddComponent<Shot>();
        o.AddComponent<Engine::PooledObject>();
        plain.push_back(&o);
    }
    std::size_t half = 0;
    auto frame = [&]
    {
        const std::size_t on = half * static_cast<std::size_t>(count);
        const std::size_t off = (1 - half) * static_cast<std::size_t>(count);
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        {
            plain[off + i]->SetActive(false);
            plain[on + i]->SetActive(true);
        }
        half = 1 - half;
        runtime.StepFrame();
    };
    frame();
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ActivateDeactivateFrame)->Arg(200);

// Floating numbers in their steady state: each frame shows `count` new numbers; each rises and fades
// for 0.05 s (3 frames at 60 Hz) and then goes back to its warm pool by itself. One iteration is one
// frame (about 3 x `count` numbers moving); reported per number shown.
void BM_FloatingNumbersFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    assets.SetFileText("templates/Popup.json", R"({"root": {"name": "Popup", "components": [
        {"type": "FloatingNumber", "fields": {"duration": 0.05}}, {"type": "WorldText"}]}})");
    Engine::Template popup;
    if (!assets.LoadTemplate("templates/Popup.json", popup))
    {
        state.SkipWithError("the popup template did not load");
        return;
    }
    runtime.Scenes().CreateScene("Bench");
    Engine::FloatingNumbers& numbers = runtime.Service<Engine::FloatingNumbers>();
    numbers.SetCapacity(5 * count);
    numbers.Prewarm(popup);
    int shown = 0;
    auto frame = [&]
    {
        for (int i = 0; i < count; ++i)
            numbers.Spawn(popup, static_cast<float>(++shown % 1000), {0.0f, 1.0f, 0.0f}, "+", " gold",
                          Engine::Color::White());
        runtime.StepFrame();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FloatingNumbersFrame)->Arg(50);
} // namespace
