#include "core/LoomworkManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "ui/levels/LevelsMenu.h"
#include "ui/pages/PageStrip.h"
#include "ui/pages/PagesLayoutGroup.h"
#include "ui/shop/ShopUI.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
using namespace Engine;
using Loomwork::Modules::LevelsSystem::LevelsManager;
using Loomwork::Modules::LevelsSystem::UI::LevelsMenu;
using Loomwork::UI::PagesLayout::PagesLayoutGroup;

Loomwork::Core::LoomworkManager& SetupArgument()
{
    static Loomwork::Core::LoomworkManager manager;
    return manager;
}

// The shipped levels menu over `levels` levels (9 slot objects of 6 elements each a page), live.
struct LevelsScreen
{
    Runtime runtime;
    Input& input = runtime.Service<Input>();
    Scene& scene = runtime.Scenes().CreateScene("Bench");
    SceneObject& canvas = scene.CreateObject("Canvas");
    PagesLayoutGroup* strip = nullptr;
    ~LevelsScreen() { Log::RemoveSink(_quiet); }

private:
    std::uint32_t _quiet = 0;

public:
    explicit LevelsScreen(int levels)
    {
        // The menu's page lines ("Page item index ...") would flood the output.
        _quiet = Log::AddSink([](LogLevel, std::string_view) {});
        runtime.Service<AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR);
        canvas.AddComponent<Canvas>();
        auto& manager = scene.CreateObject("Levels").AddComponent<LevelsManager>();
        manager.levelsCount = levels;
        manager.Setup(SetupArgument());
        Template menuTemplate;
        runtime.Service<AssetDatabase>().LoadTemplate("templates/ui/LevelsMenu.json", menuTemplate);
        SceneObject* menu = menuTemplate.Clone(&canvas);
        strip = menu->GetComponent<LevelsMenu>()->pagesLayoutGroup.Get();
        for (int i = 0; i < 120; ++i)
            runtime.StepFrame();
    }
};

// One runtime frame of the levels menu while its strip glides between pages 1 and 2 (the target
// changes every 30 frames, so the strip is always moving).
void BM_PagedStripGlideFrame(benchmark::State& state)
{
    LevelsScreen screen(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state)
    {
        if (frame++ % 30 == 0) screen.strip->SetPage(frame % 60 < 30 ? 2 : 1, false);
        screen.runtime.StepFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PagedStripGlideFrame)->Arg(27)->Arg(100);

// The same menu at rest (the strip on its page): the frame's cost without the strip's motion.
void BM_PagedStripRestFrame(benchmark::State& state)
{
    LevelsScreen screen(static_cast<int>(state.range(0)));
    for (auto _ : state)
        screen.runtime.StepFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PagedStripRestFrame)->Arg(27)->Arg(100);

// The strip's own per-frame work: one step of the glide.
void BM_PageStripGlideStep(benchmark::State& state)
{
    Vector2 position{-350.0f, 0.0f};
    Vector2 velocity;
    const float dt = 1.0f / 60.0f;
    int step = 0;
    for (auto _ : state)
    {
        const Vector2 target{(step++ / 60) % 2 == 0 ? -1050.0f : -350.0f, 0.0f};
        position = Loomwork::UI::PageStrip::SmoothDamp(position, target, velocity, 20.0f * dt, dt);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_PageStripGlideStep);

// One runtime frame in which the pressed finger moves over the strip (event system, drag handler,
// glide), swinging 300 pixels left and right.
void BM_PagedStripDragFrame(benchmark::State& state)
{
    LevelsScreen screen(static_cast<int>(state.range(0)));
    const Vector2 press{540.0f, 960.0f};
    screen.input.PushPointerDown(press);
    screen.runtime.StepFrame();
    int frame = 0;
    for (auto _ : state)
    {
        const float x = static_cast<float>((frame++ % 20) - 10) * 30.0f;
        screen.input.PushPointerMove({press.x + x, press.y});
        screen.runtime.StepFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PagedStripDragFrame)->Arg(27)->Arg(100);

// A selection change in the shipped shop with its screen open: the shop's event, every slot's marks
// refreshed, the selection written to the (in-memory) save store.
void BM_ShopSelectionChange(benchmark::State& state)
{
    using namespace Loomwork::Modules;
    const std::uint32_t quiet = Log::AddSink([](LogLevel, std::string_view) {});
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Bench");
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& assets = runtime.Service<AssetDatabase>();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
    auto& wallets = scene.CreateObject("Wallets").AddComponent<WalletSystem::WalletsManager>();
    wallets.money = assets.Load<WalletSystem::Wallet>("data/wallets/Money.json");
    wallets.Setup(SetupArgument());
    auto* shop = assets.Load<ShopSystem::Shop>("data/shop/CannonSkins.json");
    auto& shops = scene.CreateObject("Shops").AddComponent<ShopSystem::ShopManager>();
    shops.allShops = {shop};
    shops.Setup(SetupArgument());
    Template screenTemplate;
    assets.LoadTemplate("templates/ui/Shop.json", screenTemplate);
    screenTemplate.Clone(&canvas);
    runtime.StepFrame();
    ShopSystem::Item* first = shop->AllItems()[0];
    ShopSystem::Item* second = shop->AllItems()[1];
    second->TryBuy();
    bool toggle = false;
    for (auto _ : state)
    {
        toggle = !toggle;
        benchmark::DoNotOptimize(shop->TrySelectItem(toggle ? second : first));
    }
    state.SetItemsProcessed(state.iterations());
    Log::RemoveSink(quiet);
}
BENCHMARK(BM_ShopSelectionChange);
} // namespace
