#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/PlayerController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <string>

namespace
{
using Engine::Vector3;
using Kestrune::Core::GameButton;

// A runtime with a live scene, a main camera behind the board and the Board template.
struct BoardRun
{
    BoardRun() : scene(runtime.Scenes().CreateScene("Battle"))
    {
        runtime.Service<Engine::AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR);
        Engine::SceneObject& view = scene.CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.GetTransform().SetPosition({0, 12, -7});
        view.GetTransform().LookAt({0, 0, 0.5f});
        camera = &view.AddComponent<Engine::Camera>();
        board = Clone("templates/board/Board.json", {});
        manager = board->GetComponent<Kestrune::Core::ButtonsManager>();
        manager->SetCannonPass(nullptr);
        runtime.StepFrame();
    }
    Engine::SceneObject* Clone(const std::string& path, const Vector3& at)
    {
        Engine::Template source;
        runtime.Service<Engine::AssetDatabase>().LoadTemplate(path, source);
        return source.Clone(at, Engine::Quaternion::Identity());
    }
    GameButton& Button(int kind, int x, int z)
    {
        GameButton& b = *Clone(fmt::format("templates/board/Button{}.json", kind), {20, 0, 20})
                             ->GetComponent<GameButton>();
        b.StartDrag({});
        b.GetTransform().SetPosition({static_cast<float>(x), 0.5f, static_cast<float>(z)});
        b.PlaceOn(
            board->Find(fmt::format("Tiles/Tile{}{}", x + 1, z))->GetComponent<Kestrune::Core::GridTile>());
        return b;
    }
    Engine::Vector2 ScreenOf(const Vector3& world) const
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    Engine::Runtime runtime;
    Engine::Scene& scene;
    Engine::Camera* camera = nullptr;
    Engine::SceneObject* board = nullptr;
    Kestrune::Core::ButtonsManager* manager = nullptr;
};

// One frame of the whole runtime while a button is dragged over a full board: the pointer moves, the
// player input casts and follows, the lifted button eases towards the finger.
void BM_BoardDragFrame(benchmark::State& state)
{
    BoardRun run;
    for (int x = -1; x <= 1; ++x)
        for (int z = 0; z < 4; ++z)
            if (x != -1 || z != 0) run.Button(3, x, z);
    GameButton& lifted = run.Button(0, -1, 0);
    Engine::Input& input = run.runtime.Service<Engine::Input>();
    input.PushPointerDown(run.ScreenOf({-1, 0, 0}));
    for (int i = 0; i < 20; ++i)
        run.runtime.StepFrame();
    if (lifted.boxCollider->Enabled()) state.SkipWithError("the drag did not start");
    int i = 0;
    for (auto _ : state)
    {
        input.PushPointerMove(run.ScreenOf({-1.0f + 0.1f * static_cast<float>(i++ % 20), 0, 2}));
        run.runtime.StepFrame();
    }
}
BENCHMARK(BM_BoardDragFrame);

// The same frame with nothing held: what the runtime costs around the player input.
void BM_BoardIdleFrame(benchmark::State& state)
{
    BoardRun run;
    for (int x = -1; x <= 1; ++x)
        for (int z = 0; z < 4; ++z)
            run.Button(3, x, z);
    for (auto _ : state)
        run.runtime.StepFrame();
}
BENCHMARK(BM_BoardIdleFrame);

// A tap on the first of a column of `range(0)` connected buttons on a quiet board: the group is gathered
// through the connection rays, every button's press starts, and the frame completes the click step.
// The presses are then let run out, untimed, as between a player's taps.
void BM_BoardClickChain(benchmark::State& state)
{
    BoardRun run;
    const int length = static_cast<int>(state.range(0));
    std::vector<GameButton*> column;
    for (int z = 0; z < length; ++z)
        column.push_back(run.Clone("templates/board/Button1.json", {5, 0, static_cast<float>(z)})
                             ->GetComponent<GameButton>());
    for (auto _ : state)
    {
        column.front()->Click();
        run.runtime.StepFrame();
        state.PauseTiming();
        for (int i = 0; i < 15; ++i)
            run.runtime.StepFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_BoardClickChain)->Arg(1)->Arg(12)->Arg(48);
} // namespace
