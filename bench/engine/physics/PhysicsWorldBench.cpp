// The physics step and the component-level queries on a battle-sized scene: a board of 200 box colliders
// (a fifth of them triggers) and state.range(0) moving sphere bodies.
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
using namespace Engine;

struct Battle
{
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Bench");
    std::vector<Rigidbody*> bodies;

    explicit Battle(int movers)
    {
        for (int i = 0; i < 200; ++i)
        {
            SceneObject& o = scene.CreateObject("Tile");
            o.GetTransform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
            o.AddComponent<BoxCollider>().isTrigger = i % 5 == 0;
        }
        for (int i = 0; i < movers; ++i)
        {
            SceneObject& o = scene.CreateObject("Shot");
            o.GetTransform().SetPosition({-1.0f, 0.5f, static_cast<float>(i % 10)});
            o.AddComponent<SphereCollider>().radius = 0.2f;
            bodies.push_back(&o.AddComponent<Rigidbody>());
            bodies.back()->velocity = {10, 0, 0};
        }
    }
    // Sends the bodies back to the start once they have crossed the board.
    void Wrap()
    {
        for (Rigidbody* b : bodies)
        {
            Transform& t = b->GetTransform();
            if (t.Position().x > 21.0f) t.SetPosition({-1.0f, 0.5f, t.Position().z});
        }
    }
};

// One fixed step: move the bodies, sync 200 + n colliders, refresh the broadphase, find trigger entries.
// Entries reach no component here (the shots and tiles carry none), so this is the physics side alone.
void BM_PhysicsStep(benchmark::State& state)
{
    Battle battle(static_cast<int>(state.range(0)));
    PhysicsWorld& world = battle.runtime.Service<PhysicsWorld>();
    for (auto _ : state)
    {
        world.Step(0.02f);
        battle.Wrap();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(50);

// The player's pointer cast through the component API, with and without syncing every collider first.
void BM_PhysicsSphereCastFromCamera(benchmark::State& state)
{
    Battle battle(50);
    PhysicsWorld& world = battle.runtime.Service<PhysicsWorld>();
    world.autoSyncTransforms = state.range(0) != 0;
    world.Step(0.02f);
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 19.0f ? 0.0f : x + 0.37f;
        RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::SphereCast({x, 12, -8}, 0.2f, Vector3{0, -12, 12}.Normalized(), hit, 100.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsSphereCastFromCamera)->Arg(0)->Arg(1);
} // namespace
