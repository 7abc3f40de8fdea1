/*
 * Times camera projection at two levels, then the director that works with virtual cameras. The
 * first two benchmarks call a hand-filled CameraProjection with no runtime behind it, and the
 * third asks for the same kind of ray through a scene's main camera, so the difference shows what
 * the component path adds. Scenes are built before the timed loops.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraProjection.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>

namespace
{
// The player input's three casts a frame each start with a ray from the main camera.
void BM_ScreenPointToRayProjection(benchmark::State& state)
{
    Engine::CameraProjection p;
    p.position = {0, 12, -8};
    p.rotation = Engine::Quaternion::Euler(55, 0, 0);
    float x = 0.0f;
    for (auto _ : state)
    {
        // The input changes on each pass so the result can't be computed once and reused; x climbs
        // by 1 to 1081, the first value above 1080, then restarts at 0.
        x = x > 1080.0f ? 0.0f : x + 1.0f;
        benchmark::DoNotOptimize(p.ScreenPointToRay({x, 700.0f}));
    }
}
BENCHMARK(BM_ScreenPointToRayProjection);

void BM_WorldToScreenPointProjection(benchmark::State& state)
{
    Engine::CameraProjection p;
    p.position = {0, 12, -8};
    p.rotation = Engine::Quaternion::Euler(55, 0, 0);
    float z = 0.0f;
    for (auto _ : state)
    {
        // Steps of 0.01 walk the point through about a thousand depths before z passes 10 and
        // wraps.
        z = z > 10.0f ? 0.0f : z + 0.01f;
        benchmark::DoNotOptimize(p.WorldToScreenPoint({1.0f, 0.0f, z}));
    }
}
BENCHMARK(BM_WorldToScreenPointProjection);

// The same through the component: Camera::Main, the transform's world pose and the Input's screen size.
void BM_MainCameraScreenPointToRay(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    // The camera sits on a child object, so its world pose depends on a parent as well.
    Engine::SceneObject& rig = scene.CreateObject("Rig");
    Engine::SceneObject& holder = rig.CreateChild("Main Camera");
    holder.SetTag("MainCamera");
    holder.AddComponent<Engine::Camera>();
    holder.GetTransform().SetLocalPosition({0, 12, -8});
    scene.CreateObject("Other Camera").AddComponent<Engine::Camera>();
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 1080.0f ? 0.0f : x + 1.0f;
        // Main is called inside the loop, so finding the camera is part of the measured cost.
        benchmark::DoNotOptimize(Engine::Camera::Main()->ScreenPointToRay({x, 700.0f}));
    }
}
BENCHMARK(BM_MainCameraScreenPointToRay);

// The director's per-frame update with three virtual cameras, while blending (arg 1) or holding (arg 0).
void BM_CameraDirectorUpdate(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::SceneObject& main = scene.CreateObject("Main Camera");
    main.SetTag("MainCamera");
    main.AddComponent<Engine::Camera>();
    for (int i = 0; i < 3; ++i)
    {
        Engine::SceneObject& o = scene.CreateObject("View");
        o.GetTransform().SetPosition({0.0f, 10.0f + static_cast<float>(i) * 10.0f, -10.0f});
        auto& v = o.AddComponent<Engine::VirtualCamera>();
        // Priorities run 0, 1, 2, which leaves the last view, at height 30, with the highest of
        // the three.
        v.priority = i;
        v.blendSeconds = 1e9f;
    }
    Engine::CameraDirector& director = runtime.Service<Engine::CameraDirector>();
    // This update comes before the top view exists, so the director already has a view to blend
    // from when that one arrives.
    director.Update(0.0);
    if (state.range(0) == 1)
    {
        // Make the top view take over so that every update blends.
        auto& top = scene.CreateObject("Top").AddComponent<Engine::VirtualCamera>();
        // 5 beats the highest existing priority of 2, and a blend of 1e9 seconds can't finish in a
        // run that advances 1/60 second per update.
        top.priority = 5;
        top.blendSeconds = 1e9f;
    }
    double now = 0.0;
    for (auto _ : state)
    {
        now += 1.0 / 60.0;
        director.Update(now);
    }
    // Read after the loop, so it tells whether the director was still blending when the run ended.
    state.counters["blending"] = director.IsBlending() ? 1 : 0;
}
BENCHMARK(BM_CameraDirectorUpdate)->Arg(0)->Arg(1);
} // namespace
