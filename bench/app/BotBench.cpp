#include "app/GameHost.h"
#include "app/bot/BoardModel.h"
#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Loomwork::Core::GameState;

// A temporary copy of the assets whose Game scene holds a virtual camera at the main camera's pose, so
// the view comes back from the overhead camera (the bot needs the purchase area on the screen).
class PlayableCopy
{
public:
    PlayableCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "kestrune-botbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        _root = pattern;
        fs::copy(KESTRUNE_ASSETS_DIR, _root / "assets", fs::copy_options::recursive);
        const fs::path scene = _root / "assets" / "scenes" / "Game.json";
        nlohmann::json game;
        std::ifstream(scene) >> game;
        nlohmann::json& objects = game["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i].value("name", "") != "Main Camera") continue;
            objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           nlohmann::json{{"name", "MainView"},
                                          {"transform", objects[i]["transform"]},
                                          {"components", {{{"type", "VirtualCamera"}}}}});
            break;
        }
        std::ofstream(scene) << game.dump();
    }
    ~PlayableCopy()
    {
        std::error_code error;
        if (!_root.empty()) fs::remove_all(_root, error);
    }
    std::string Assets() const { return (_root / "assets").string(); }
    std::string Data() const { return (_root / "data").string(); }

private:
    fs::path _root;
};

GameState StateOf()
{
    const auto* game = Loomwork::Core::GameManager::Instance();
    return game ? game->CurrentState() : GameState::None;
}

// A run from the splash to a started battle (fresh progress each time: one purchase on the start money),
// in frames of 1 / `framesPerSecond` seconds.
struct Run
{
    Kestrune::App::GameHost host;
    explicit Run(const PlayableCopy& copy, int framesPerSecond = 60)
        : host({copy.Assets(), copy.Data(), 1, 1.0f / static_cast<float>(framesPerSecond)})
    {
        std::error_code error;
        fs::remove_all(copy.Data(), error);
        host.LoadFirstScene("");
        for (int i = 0; i < 600 && StateOf() != GameState::PreGame; ++i)
            host.StepFrame();
        for (int i = 0; i < 30; ++i)
            host.StepFrame();
        Engine::SceneObject* play = host.Runtime().Scenes().FindObject("Interface/Menus/Start/Play");
        const auto* rect = play ? play->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) return;
        Engine::Input& input = host.Runtime().Service<Engine::Input>();
        const Engine::Vector2 at = rect->ScreenRect().Center();
        input.PushPointerDown(at);
        host.StepFrame();
        input.PushPointerUp(at);
        host.StepFrame();
    }
    bool Playing() const { return StateOf() == GameState::InGame; }
};

// A bot's own work before each frame of a battle, averaged over every frame from the start to the end
// (idle frames, gesture frames and decision frames alike); the engine's frames are not timed.
void BeforeFrameBench(benchmark::State& state, std::unique_ptr<Kestrune::App::Bot> (*make)(std::uint64_t))
{
    const PlayableCopy copy;
    auto run = std::make_unique<Run>(copy);
    auto bot = make(1);
    for (auto _ : state)
    {
        if (!run->Playing())
        {
            run.reset();
            run = std::make_unique<Run>(copy);
            bot = make(1);
        }
        const auto start = std::chrono::steady_clock::now();
        bot->BeforeFrame(run->host);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        run->host.StepFrame();
    }
}

void BM_BotBeforeFrame(benchmark::State& state)
{
    BeforeFrameBench(state, &Kestrune::App::MakeGreedyBot);
}
BENCHMARK(BM_BotBeforeFrame)->UseManualTime();

// The same for the human-paced bot.
void BM_HumanBotBeforeFrame(benchmark::State& state)
{
    BeforeFrameBench(state, &Kestrune::App::MakeHumanBot);
}
BENCHMARK(BM_HumanBotBeforeFrame)->UseManualTime();

// A whole first battle with the bot, engine included: every frame from the press of Play to the win
// (three waves) at `range(0)` frames a second; the start-up from the splash is not timed.
void BM_BotWholeBattle(benchmark::State& state)
{
    const PlayableCopy copy;
    double played = 0.0;
    double wall = 0.0;
    double won = 0.0;
    for (auto _ : state)
    {
        Run run(copy, static_cast<int>(state.range(0)));
        auto bot = Kestrune::App::MakeGreedyBot(1);
        const float frame = run.host.Options().frameSeconds;
        const auto start = std::chrono::steady_clock::now();
        for (double t = 0.0; t < 240.0 && run.Playing(); t += frame)
        {
            bot->BeforeFrame(run.host);
            run.host.StepFrame();
            played += frame;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        won += StateOf() == GameState::Win ? 1.0 : 0.0;
        run.host.Runtime().App().Quit();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["game_s"] = played / n;
    state.counters["game_s_per_wall_s"] = played / wall;
    state.counters["won"] = won / n;
}
BENCHMARK(BM_BotWholeBattle)->Arg(60)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The largest decision the bot makes: every board button tried on every free cell of a 3 x 4 board
// holding `range(0)` one-cell buttons wired forward, each try a whole board worth.
void BM_BotRelocationSearch(benchmark::State& state)
{
    using Kestrune::App::BoardCell;
    Kestrune::App::BoardModel model;
    std::vector<BoardCell> tiles;
    for (int x = -1; x <= 1; ++x)
        for (int z = 0; z < 4; ++z)
            tiles.push_back({x, z});
    model.SetTiles(tiles);
    for (int x = -1; x <= 1; ++x)
    {
        const std::vector<BoardCell> line{{x, 3}, {x, 2}, {x, 1}, {x, 0}};
        model.AddCannon({x, 3}, line, x != 0, 20, 1.0f + static_cast<float>(x + 1));
    }
    const BoardCell cell[] = {{0, 0}};
    const BoardCell forward[] = {{0, 1}};
    const int kind = model.AddShape(cell, forward);
    const int buttons = static_cast<int>(state.range(0));
    for (int i = 0; i < buttons; ++i)
        model.AddButton(kind, 5 << (i % 5), tiles[static_cast<std::size_t>((i * 5) % 12)]);
    for (auto _ : state)
    {
        float best = 0.0f;
        for (int k = 0; k < model.ButtonCount(); ++k)
        {
            const BoardCell from = model.PivotOf(k);
            for (const BoardCell& c : model.Tiles())
            {
                if (!model.Fits(kind, c, k)) continue;
                model.Move(k, c);
                best = std::max(best, model.BoardValue());
                model.Move(k, from);
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_BotRelocationSearch)->Arg(1)->Arg(4)->Arg(8);
} // namespace
