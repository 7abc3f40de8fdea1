#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace
{
// Eight component types on one object, as a battle object carries (transform, collider, behaviours).
template <int N> struct Part : Engine::Component
{
    int value = N;
};
struct Looked : Part<99>
{
};
struct Absent : Engine::Component
{
};

Engine::SceneObject& MakeObject(Engine::Scene& scene)
{
    Engine::SceneObject& o = scene.CreateObject("O");
    o.AddComponent<Part<1>>();
    o.AddComponent<Part<2>>();
    o.AddComponent<Part<3>>();
    o.AddComponent<Part<4>>();
    o.AddComponent<Part<5>>();
    o.AddComponent<Part<6>>();
    o.AddComponent<Looked>();
    return o;
}

// The last component by its exact type, by its base class, and a type the object lacks; arg 1 is the same
// walk with plain dynamic_cast, what the look-up did before it remembered answers per type.
template <class T> void BM_GetComponent(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& o = MakeObject(scene);
    const bool plainCast = state.range(0) == 1;
    for (auto _ : state)
    {
        T* found = nullptr;
        if (plainCast)
        {
            for (const auto& c : o.Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested())
                {
                    found = t;
                    break;
                }
        }
        else
        {
            found = o.GetComponent<T>();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK_TEMPLATE(BM_GetComponent, Looked)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_GetComponent, Part<99>)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_GetComponent, Absent)->Arg(0)->Arg(1);
} // namespace
