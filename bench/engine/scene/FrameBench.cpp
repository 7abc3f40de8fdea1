/*
 * Times StepFrame over objects whose one component only bumps a counter in its frame hook, so the
 * result is mostly dispatch cost.
 */
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace
{
struct Ticker : Engine::Component
{
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

// One frame of 10,000 components with a per-frame call; reported per call.
void BM_FramePerComponent(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        scene.CreateObject("T").AddComponent<Ticker>();
    // One untimed frame first keeps any first-frame work out of the figure.
    runtime.StepFrame();
    for (auto _ : state)
        runtime.StepFrame();
    state.SetItemsProcessed(state.iterations() * count);
    // The inverted rate is in seconds: 1,000,000 calls in 0.01 s give 1e-8.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000);
} // namespace
