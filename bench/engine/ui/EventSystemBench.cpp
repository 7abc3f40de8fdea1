#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
using namespace Engine;

// A menu-sized interface: a full-screen panel holding `pages` pages, each a 3 x 3 grid of slots, and
// every slot an image with a button and a text label: 1 + pages x (1 + 9 x 2) elements.
struct Interface
{
    Runtime runtime;
    Input& input = runtime.Service<Input>();
    Scene& scene = runtime.Scenes().CreateScene("Bench");
    SceneObject& root = scene.CreateObject("Canvas");

    explicit Interface(int pages)
    {
        root.AddComponent<Canvas>();
        SceneObject& panel = root.CreateChild("Panel");
        auto& panelRect = panel.AddComponent<RectTransform>();
        panelRect.anchorMin = {0, 0};
        panelRect.anchorMax = {1, 1};
        panelRect.sizeDelta = {0, 0};
        panel.AddComponent<Image>();
        for (int p = 0; p < pages; ++p)
        {
            SceneObject& page = panel.CreateChild("Page" + std::to_string(p));
            auto& pageRect = page.AddComponent<RectTransform>();
            pageRect.sizeDelta = {960, 960};
            auto& grid = page.AddComponent<GridLayoutGroup>();
            grid.cellSize = {300, 300};
            grid.spacing = {30, 30};
            for (int s = 0; s < 9; ++s)
            {
                SceneObject& slot = page.CreateChild("Slot");
                slot.AddComponent<RectTransform>();
                slot.AddComponent<Image>();
                slot.AddComponent<Button>();
                SceneObject& label = slot.CreateChild("Label");
                auto& labelRect = label.AddComponent<RectTransform>();
                labelRect.anchorMin = {0, 0};
                labelRect.anchorMax = {1, 0.3f};
                labelRect.sizeDelta = {0, 0};
                label.AddComponent<Text>().text = "Level";
            }
        }
        runtime.StepFrame();
    }
};

// One hit test over the interface, at a point covered by the last page's middle slot label.
void BM_UiRaycast(benchmark::State& state)
{
    Interface ui(static_cast<int>(state.range(0)));
    EventSystem& events = ui.runtime.Service<EventSystem>();
    SceneObject* hit = nullptr;
    for (auto _ : state)
    {
        events.TryRaycast({540, 860}, hit);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_UiRaycast)->Arg(1)->Arg(8);

// A whole runtime frame in which the pressed finger drags across the interface: input update, layout
// pass, hit test, hover change and drag events, button tints, tween update.
void BM_UiDragFrame(benchmark::State& state)
{
    Interface ui(static_cast<int>(state.range(0)));
    ui.input.PushPointerDown({300, 900});
    ui.runtime.StepFrame();
    float x = 300.0f;
    for (auto _ : state)
    {
        x = x > 800.0f ? 300.0f : x + 7.0f;
        ui.input.PushPointerMove({x, 900});
        ui.runtime.StepFrame();
    }
}
BENCHMARK(BM_UiDragFrame)->Arg(1)->Arg(8);

// The layout pass when nothing changed: every grid checks its inputs and lays out nothing.
void BM_UiLayoutPassUnchanged(benchmark::State& state)
{
    Interface ui(static_cast<int>(state.range(0)));
    LayoutSystem& layout = ui.runtime.Service<LayoutSystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Flush());
}
BENCHMARK(BM_UiLayoutPassUnchanged)->Arg(8);

// Building the draw list of the whole interface.
void BM_UiDrawList(benchmark::State& state)
{
    Interface ui(static_cast<int>(state.range(0)));
    EventSystem& events = ui.runtime.Service<EventSystem>();
    UiDrawList list;
    for (auto _ : state)
    {
        list.Build(events);
        benchmark::DoNotOptimize(list.Items().data());
    }
}
BENCHMARK(BM_UiDrawList)->Arg(8);
} // namespace
