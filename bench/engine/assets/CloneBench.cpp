#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
struct BenchMover : Engine::Component
{
    float speed = 1.0f;
    Engine::Ref<Engine::SceneObject> target;
    std::vector<Engine::Ref<Engine::Transform>> waypoints;
};

struct BenchHealth : Engine::Component
{
    int hp = 10;
    Engine::Ref<BenchHealth> partner;
    int created = 0;
    void OnCreate() override { ++created; }
};

const auto moverType = Engine::ComponentType<BenchMover>("BenchMover")
                           .Field("speed", &BenchMover::speed)
                           .Field("target", &BenchMover::target)
                           .Field("waypoints", &BenchMover::waypoints);
const auto healthType = Engine::ComponentType<BenchHealth>("BenchHealth")
                            .Field("hp", &BenchHealth::hp)
                            .Field("partner", &BenchHealth::partner);

// A root, 7 children and 6 grandchildren under each: 50 objects, each with a mover and a health whose
// references point inside the template (root, parent, sibling).
std::string FiftyObjectTemplate()
{
    auto object = [](const std::string& name, const std::string& path, const std::string& parentPath,
                     const std::string& children)
    {
        return R"({"name": ")" + name + R"(", "transform": {"position": [1, 0, 0]}, "components": [)" +
               R"({"type": "BenchMover", "fields": {"speed": 2, "target": "Root", "waypoints": [")" + path +
               R"(", ")" + parentPath + R"("]}},)" +
               R"({"type": "BenchHealth", "fields": {"hp": 5, "partner": ")" + parentPath +
               R"("}}], "children": [)" + children + "]}";
    };
    std::string children;
    for (int c = 0; c < 7; ++c)
    {
        const std::string childName = "C" + std::to_string(c);
        const std::string childPath = "Root/" + childName;
        std::string grandchildren;
        for (int g = 0; g < 6; ++g)
        {
            const std::string name = "G" + std::to_string(g);
            grandchildren += std::string(g ? "," : "") + object(name, childPath + "/" + name, childPath, "");
        }
        children += std::string(c ? "," : "") + object(childName, childPath, "Root", grandchildren);
    }
    return R"({"root": )" + object("Root", "Root", "Root", children) + "}";
}

class CloneFixture
{
public:
    CloneFixture()
    {
        assets.SetFileText("templates/Fifty.json", FiftyObjectTemplate());
        if (!assets.LoadTemplate("templates/Fifty.json", fifty)) std::abort();
        if (assets.TemplateObjectCount(fifty) != 50) std::abort();
    }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Bench");
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    Engine::Template fifty;
};

// Destroys the copies made so far and runs a frame to free them (outside the timed part), so memory
// and the lifecycle's lists stay flat.
void FreeCopies(Engine::Runtime& runtime, std::vector<Engine::SceneObject*>& copies)
{
    for (Engine::SceneObject* copy : copies)
        Engine::Destroy(*copy);
    copies.clear();
    runtime.StepFrame();
}

void FreeCopiesUntimed(benchmark::State& state, Engine::Runtime& runtime,
                       std::vector<Engine::SceneObject*>& copies)
{
    state.PauseTiming();
    FreeCopies(runtime, copies);
    state.ResumeTiming();
}

// Clone of the 50-object template into the live scene: copy, remap and the creation and enable calls.
void BM_TemplateClone50(benchmark::State& state)
{
    CloneFixture f;
    std::vector<Engine::SceneObject*> copies;
    copies.reserve(256);
    for (auto _ : state)
    {
        copies.push_back(f.fifty.Clone());
        if (copies.size() == 256) FreeCopiesUntimed(state, f.runtime, copies);
    }
    FreeCopies(f.runtime, copies);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_TemplateClone50)->Unit(benchmark::kMicrosecond);

// The same under an inactive parent: the copy and remap alone, no lifecycle calls.
void BM_TemplateClone50Inactive(benchmark::State& state)
{
    CloneFixture f;
    Engine::SceneObject& holder = f.scene.CreateObject("Holder");
    holder.SetActive(false);
    std::vector<Engine::SceneObject*> copies;
    copies.reserve(256);
    for (auto _ : state)
    {
        copies.push_back(f.fifty.Clone(&holder));
        if (copies.size() == 256) FreeCopiesUntimed(state, f.runtime, copies);
    }
    FreeCopies(f.runtime, copies);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_TemplateClone50Inactive)->Unit(benchmark::kMicrosecond);

// A whole spawn-and-despawn frame: clone into the live scene, destroy the copy, run the frame that
// starts and frees it.
void BM_TemplateClone50AndFree(benchmark::State& state)
{
    CloneFixture f;
    for (auto _ : state)
    {
        Engine::Destroy(*f.fifty.Clone());
        f.runtime.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_TemplateClone50AndFree)->Unit(benchmark::kMicrosecond);
} // namespace
