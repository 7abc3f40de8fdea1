#include "engine/core/Runtime.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
// `count` trail emitters as a projectile carries them (a rate of 60 a second, a third of a second of
// life), each object moving a little every frame, warmed up until the pools are in their steady state.
class Trails
{
public:
    explicit Trails(int count)
    {
        Engine::Scene& scene = _runtime.Scenes().CreateScene("Trails");
        for (int i = 0; i < count; ++i)
        {
            Engine::SceneObject& o = scene.CreateObject("Trail");
            o.GetTransform().SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
            auto& emitter = o.AddComponent<Engine::ParticleEmitter>();
            emitter.rate = 60.0f;
            emitter.lifetime = 0.3f;
            emitter.maxParticles = 32;
            emitter.seed = i + 1;
            _emitters.push_back(&emitter);
        }
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    void Frame()
    {
        for (Engine::ParticleEmitter* e : _emitters)
            e->GetTransform().Translate({0, 0, 0.1f});
        _runtime.StepFrame(1.0f / 60.0f);
    }
    void Draw(std::vector<Engine::ParticleInstance>& out) const
    {
        out.clear();
        for (const Engine::ParticleEmitter* e : _emitters)
            e->AppendInstances(out);
    }

private:
    Engine::Runtime _runtime;
    std::vector<Engine::ParticleEmitter*> _emitters;
};

// One headless frame of the emitters (nothing draws them).
void BM_ParticleFrame(benchmark::State& state)
{
    Trails trails(static_cast<int>(state.range(0)));
    for (auto _ : state)
        trails.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleFrame)->Arg(400)->Arg(4000);

// One frame and one gathering of every particle as the renderer asks for them.
void BM_ParticleFrameDrawn(benchmark::State& state)
{
    Trails trails(static_cast<int>(state.range(0)));
    std::vector<Engine::ParticleInstance> out;
    out.reserve(64 * static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        trails.Frame();
        trails.Draw(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleFrameDrawn)->Arg(400);
} // namespace
