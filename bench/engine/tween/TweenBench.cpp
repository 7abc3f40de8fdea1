// The tween update against Debian's tweeny doing the same easing work: every tween eases from its
// start to its end with OutQuad, advances by one 60 Hz frame per iteration and writes its value to
// where it lives (a float, or a Transform's world position). Durations are long enough that no
// tween completes while measured.
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <cstdint> // tweeny's headers need it first
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

namespace
{
using namespace Engine;

constexpr int FloatTweens = 64000;
constexpr int PositionTweens = 10000;
constexpr float Frame = 1.0f / 60.0f;
constexpr float DurationSeconds = 100000.0f;
// tweeny counts whole duration units and steps by a fraction of the whole tween.
constexpr std::uint32_t DurationMilliseconds = 100000000u;
constexpr float FrameFraction = Frame / DurationSeconds;

void PerTween(benchmark::State& state, int count)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    state.counters["per_tween"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void FloatOurs(benchmark::State& state)
{
    std::vector<float> values(FloatTweens, 0.0f);
    TweenEngine engine;
    engine.Reserve(FloatTweens);
    for (float& v : values)
        engine.Float(v, 1.0f, DurationSeconds).SetEase(Ease::OutQuad);
    engine.Update(Frame, Frame); // start values are read in the first update
    for (auto _ : state)
    {
        engine.Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    PerTween(state, FloatTweens);
}

void FloatTweeny(benchmark::State& state)
{
    std::vector<float> values(FloatTweens, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(FloatTweens);
    for (int i = 0; i < FloatTweens; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(DurationMilliseconds).via(tweeny::easing::quadraticOut));
    for (int i = 0; i < FloatTweens; ++i)
        values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(FrameFraction);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < tweens.size(); ++i)
            values[i] = tweens[i].step(FrameFraction);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    PerTween(state, FloatTweens);
}

struct Scenery
{
    Runtime runtime;
    std::vector<Transform*> transforms;

    Scenery()
    {
        Scene& scene = runtime.Scenes().CreateScene("Bench");
        transforms.reserve(PositionTweens);
        for (int i = 0; i < PositionTweens; ++i)
            transforms.push_back(&scene.CreateObject("O" + std::to_string(i)).GetTransform());
    }
};

void PositionOurs(benchmark::State& state)
{
    Scenery scenery;
    TweenEngine& engine = *Tweens::Engine();
    engine.Reserve(PositionTweens);
    for (Transform* t : scenery.transforms)
        Tweens::Move(*t, {1.0f, 2.0f, 3.0f}, DurationSeconds).SetEase(Ease::OutQuad);
    engine.Update(Frame, Frame);
    for (auto _ : state)
    {
        engine.Update(Frame, Frame);
        benchmark::ClobberMemory();
    }
    PerTween(state, PositionTweens);
}

void PositionTweeny(benchmark::State& state)
{
    Scenery scenery;
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(PositionTweens);
    for (Transform* t : scenery.transforms)
    {
        const Vector3 p = t->Position();
        tweens.push_back(tweeny::from(p.x, p.y, p.z)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(DurationMilliseconds)
                             .via(tweeny::easing::quadraticOut));
    }
    auto stepAll = [&]
    {
        for (std::size_t i = 0; i < tweens.size(); ++i)
        {
            const auto& v = tweens[i].step(FrameFraction);
            scenery.transforms[i]->SetPosition({v[0], v[1], v[2]});
        }
    };
    stepAll();
    for (auto _ : state)
    {
        stepAll();
        benchmark::ClobberMemory();
    }
    PerTween(state, PositionTweens);
}

// Ours only: the cost of a tween's whole life (start with a callback, one frame, completion, release).
void StartRunComplete(benchmark::State& state)
{
    constexpr int batch = 1000;
    std::vector<float> values(batch, 0.0f);
    int completions = 0;
    TweenEngine engine;
    engine.Reserve(batch);
    for (auto _ : state)
    {
        for (float& v : values)
            engine.Float(v, 1.0f, Frame).OnComplete([&completions] { ++completions; });
        engine.Update(Frame, Frame);
    }
    benchmark::DoNotOptimize(completions);
    PerTween(state, batch);
}
} // namespace

BENCHMARK(FloatOurs)->Name("Tween/Float64k/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(FloatTweeny)->Name("Tween/Float64k/tweeny")->Unit(benchmark::kMicrosecond);
BENCHMARK(PositionOurs)->Name("Tween/Position10k/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PositionTweeny)->Name("Tween/Position10k/tweeny")->Unit(benchmark::kMicrosecond);
BENCHMARK(StartRunComplete)->Name("Tween/StartRunComplete1k/ours")->Unit(benchmark::kMicrosecond);
