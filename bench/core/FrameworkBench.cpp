/*
 * Measures three costs of the framework: bringing its scene live, saving a hundred changed values,
 * and stepping a frame while a game plays. Each benchmark owns one BenchRun, which holds the
 * runtime, the log sink and, when asked for, a store folder. Scenes are built detached, with their
 * data pointers filled in, and then handed to the runtime through AddScene. Only after that do the
 * benchmarks reach the managers through their Instance() calls, so this order has to be kept.
 */
#include "core/GameManager.h"
#include "core/LoomworkManager.h"
#include "core/LoomworkTimeManager.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/levels/LevelsManager.h"
#include "core/scenes/SceneLoader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/ui/CanvasGroup.h"
#include "modules/colors/ColorManager.h"
#include "modules/colors/ColorPalette.h"
#include "modules/savevalues/SaveValueInt.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/scores/ScoreData.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using namespace Loomwork;

// A runtime whose stores live in a fresh folder under the system temp folder (or in memory),
// with the shipped assets and a silent log.
class BenchRun
{
public:
    // The sink goes in before the runtime is made, so it is already there for whatever start-up
    // logs. The asset roots are set here because FrameworkScene loads by relative path and needs
    // them in place first.
    explicit BenchRun(bool onDisk)
    {
        _quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
        runtime = std::make_unique<Engine::Runtime>();
        if (onDisk)
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
            // mkdtemp replaces the X's inside the string's own buffer, so the pattern holds the
            // real folder name afterwards. On failure _dir stays empty and the destructor has
            // nothing to remove.
            if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
            runtime->Service<Engine::Storage>().Open(_dir);
        }
        runtime->Service<Engine::AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR);
        runtime->Service<Engine::AudioSystem>().SetAssetRoot(KESTRUNE_ASSETS_DIR);
        runtime->Service<Engine::Input>();
    }
    ~BenchRun()
    {
        // The runtime goes first, while its store folder and the sink still exist. Left to
        // ordinary member destruction, it would outlive both, since members are destroyed after
        // this body has run.
        runtime.reset();
        Engine::Log::RemoveSink(_quiet);
        std::error_code error;
        // The error_code overload reports failure without throwing, which matters in a destructor;
        // a folder that can't be removed is left behind.
        if (!_dir.empty()) std::filesystem::remove_all(_dir, error);
    }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    bool Persistent() { return runtime->Service<Engine::Storage>().Saves().IsPersistent(); }

    // Held by pointer so that its lifetime can start after the sink is added and end before the
    // sink is removed.
    std::unique_ptr<Engine::Runtime> runtime;

private:
    std::filesystem::path _dir;
    std::uint32_t _quiet = 0;
};

// The path is relative to the root BenchRun set. The result is a raw pointer that callers here
// store and never delete.
template <class T> T* Load(Engine::Runtime& runtime, const char* path)
{
    return runtime.Service<Engine::AssetDatabase>().Load<T>(path);
}

// The framework scene with every service that exists, its data from the shipped assets.
std::unique_ptr<Engine::Scene> FrameworkScene(Engine::Runtime& runtime)
{
    // Owned by the caller until AddScene takes it, so every pointer and list below is filled in
    // before the manager sets up its services.
    auto scene = std::make_unique<Engine::Scene>("Splash", -1, false);
    Engine::SceneObject& root = scene->CreateObject("Loomwork");
    root.AddComponent<Core::LoomworkManager>().debugMode = false;
    root.AddComponent<Core::LoomworkTimeManager>();
    Engine::SceneObject& loaderObject = root.CreateChild("SceneLoader");
    loaderObject.AddComponent<Modules::SceneLoaderSystem::SceneLoader>().canvasGroup =
        &loaderObject.CreateChild("Overlay").AddComponent<Engine::CanvasGroup>();
    root.CreateChild("Levels").AddComponent<Modules::LevelsSystem::LevelsManager>();

    auto& wallets = root.CreateChild("Wallets").AddComponent<Modules::WalletSystem::WalletsManager>();
    wallets.money = Load<Modules::WalletSystem::Wallet>(runtime, "data/wallets/Money.json");
    // The same Money object is both the money field and the first list entry, so a change through
    // one is seen through the other. The main score below is wired the same way.
    wallets.wallets = {wallets.money,
                       Load<Modules::WalletSystem::Wallet>(runtime, "data/wallets/Diamond.json")};
    auto& scores = root.CreateChild("Scores").AddComponent<Modules::ScoreSystem::ScoreManager>();
    scores.mainScore = Load<Modules::ScoreSystem::ScoreData>(runtime, "data/scores/MainScore.json");
    scores.scores = {scores.mainScore};
    auto& settings =
        root.CreateChild("SavedSettings").AddComponent<Modules::SaveValueSystem::SaveValueManager>();
    for (const char* path :
         {"data/savevalues/Music.json", "data/savevalues/Sound.json", "data/savevalues/Volume.json"})
        settings.saveValues.push_back(Load<Modules::SaveValueSystem::BaseSaveValue>(runtime, path));
    Engine::SceneObject& soundObject = root.CreateChild("Sound");
    auto& sound = soundObject.AddComponent<Modules::SoundSystem::SoundManager>();
    auto& effects = soundObject.CreateChild("Effects").AddComponent<Engine::AudioSource>();
    effects.playOnWake = false;
    sound.sfxAudioSource = &effects;
    for (const char* path : {"data/sounds/Win.json", "data/sounds/Lose.json", "data/sounds/Click.json"})
        sound.allSounds.push_back(Load<Modules::SoundSystem::SoundData>(runtime, path));
    auto& colors = root.CreateChild("Colors").AddComponent<Modules::ColorSystem::ColorManager>();
    for (const char* path : {"data/palettes/Meadow.json", "data/palettes/Ocean.json",
                             "data/palettes/Dusk.json", "data/palettes/Ember.json"})
        colors.palettes.push_back(Load<Modules::ColorSystem::ColorPalette>(runtime, path));
    root.CreateChild("ProgressionTracker")
        .AddComponent<Modules::AnalyticsSystem::AnalyticsManager>()
        .debugMode = false;
    return scene;
}

// The framework scene going live: the manager's creation sets up every service (levels builds its 100
// entries, each reading its stars). The scene is built and freed outside the timing.
void BM_FrameworkSetupAllServices(benchmark::State& state)
{
    // One runtime serves every iteration, so each has to unload its scene before the next one is
    // added.
    BenchRun run(false);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<Engine::Scene> scene = FrameworkScene(*run.runtime);
        state.ResumeTiming();
        // The only timed statement: building the scene, reading the instance and unloading all
        // happen while the clock is paused.
        run.runtime->Scenes().AddScene(std::move(scene), Engine::LoadSceneMode::Single);
        state.PauseTiming();
        benchmark::DoNotOptimize(Core::LoomworkManager::Instance());
        run.runtime->Scenes().UnloadAll();
        // The clock has to be running again when the iteration ends, as the library stops it
        // itself after the last one.
        state.ResumeTiming();
    }
}
// The count is fixed because the library would otherwise choose it from the timed part alone,
// while the untimed building and unloading add to the real length of the run.
BENCHMARK(BM_FrameworkSetupAllServices)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The framework's save (focus loss or quit) with 100 values changed since the last one: 100 saved
// integer settings under one saving service, written through the store as one batch. Arg: 1 store
// files on disk, 0 stores in memory.
void BM_FrameworkSave100Changed(benchmark::State& state)
{
    constexpr int Values = 100;
    BenchRun run(state.range(0) != 0);
    // Keeps an in-memory result from being reported as a disk one. The setup below still runs
    // after the error, but the timed loop then makes no iterations.
    if (state.range(0) != 0 && !run.Persistent()) state.SkipWithError("no store file");
    std::vector<std::unique_ptr<Modules::SaveValueSystem::SaveValueInt>> values;
    auto scene = std::make_unique<Engine::Scene>("Splash", -1, false);
    Engine::SceneObject& root = scene->CreateObject("Loomwork");
    root.AddComponent<Core::LoomworkManager>().debugMode = false;
    auto& manager =
        root.CreateChild("SavedSettings").AddComponent<Modules::SaveValueSystem::SaveValueManager>();
    for (int i = 0; i < Values; ++i)
    {
        values.push_back(std::make_unique<Modules::SaveValueSystem::SaveValueInt>());
        // Distinct ids, Counter0 to Counter99, keep the hundred settings apart in the store.
        values.back()->itemID = "Counter" + std::to_string(i);
        values.back()->max = 1000000;
        // The manager gets raw pointers. They stay valid as the vector grows, because growth moves
        // the unique_ptrs and not the settings they own.
        manager.saveValues.push_back(values.back().get());
    }
    run.runtime->Scenes().AddScene(std::move(scene), Engine::LoadSceneMode::Single);
    Core::LoomworkManager* loomwork = Core::LoomworkManager::Instance();
    int round = 0;
    for (auto _ : state)
    {
        // A new number each iteration makes every value differ from the last save: the first
        // writes 1 to all hundred, the second 2. Repeating a number would leave nothing changed.
        // The SetValue calls are timed along with the save.
        ++round;
        for (auto& v : values)
            v->SetValue(round);
        loomwork->Save();
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
// Wall time, because CPU time would leave out any waiting on the disk.
BENCHMARK(BM_FrameworkSave100Changed)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One frame of a playing game scene under the whole framework (manager, services, game manager,
// their per-frame steps and the engine's frame).
void BM_FrameworkPlayingFrame(benchmark::State& state)
{
    BenchRun run(false);
    // The framework scene goes in before the game scene, so the manager and services are set up by
    // the time GameManager is created.
    run.runtime->Scenes().AddScene(FrameworkScene(*run.runtime), Engine::LoadSceneMode::Single);
    auto game = std::make_unique<Engine::Scene>("Game", -1, false);
    game->CreateObject("GameManager").AddComponent<Core::GameManager>();
    run.runtime->Scenes().AddScene(std::move(game), Engine::LoadSceneMode::Single);
    Core::GameManager::Instance()->StartGame();
    // Ten untimed frames let work left from the scene loads and StartGame run before measuring
    // begins.
    for (int i = 0; i < 10; ++i)
        run.runtime->StepFrame();
    for (auto _ : state)
        run.runtime->StepFrame();
}
BENCHMARK(BM_FrameworkPlayingFrame)->Unit(benchmark::kNanosecond);
} // namespace
