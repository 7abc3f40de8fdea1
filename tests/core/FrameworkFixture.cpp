/*
 * Builds a fresh engine runtime for each test, with scenes made by code, and takes it down so that
 * no state reaches the next test. SetUp clears the static switches and buses, then MakeRuntime
 * creates the runtime and registers the scenes. Loading "Splash" runs BuildFramework, which copies
 * the options at that moment, so a test has to set them before. Restart makes another runtime in
 * the same test, and the data folder carries values over to it once UseDataFolder was called.
 */
#include "tests/core/FrameworkFixture.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <fmt/format.h>
#include <unistd.h>

namespace CoreTesting
{
namespace
{
// One load of a coded scene. The builder runs in the first Step that reports 1 or more, so a load
// dropped earlier never builds anything.
class CodeSceneBuild final : public Engine::SceneBuild
{
public:
    CodeSceneBuild(std::string name, int index, CodeSceneSource::Builder build, int steps,
                   std::vector<float> script)
        : _name(std::move(name)), _index(index), _build(std::move(build)), _steps(steps),
          _script(std::move(script))
    {
    }
    float Step() override
    {
        float progress;
        // A script replaces the even steps: {0.3, 0.9} reports 0.3, 0.9 and then 1, whatever
        // _steps is. Without one, _steps = 4 gives 0.25, 0.5, 0.75, 1, and 0 or less finishes in
        // the first Step.
        if (!_script.empty())
            progress = _step < _script.size() ? _script[_step] : 1.0f;
        else
            progress = _steps <= 0 ? 1.0f : static_cast<float>(_step + 1) / static_cast<float>(_steps);
        ++_step;
        // A script may report 1 more than once; the _scene check lets the builder run just for the
        // first, as long as the scene has not been taken.
        if (progress >= 1.0f && !_scene)
        {
            _scene = std::make_unique<Engine::Scene>(_name, _index, false);
            if (_build) _build(*_scene);
        }
        return progress;
    }
    bool Failed() const override { return false; }
    // Passes ownership to the caller; null before a Step has reported 1.
    std::unique_ptr<Engine::Scene> Take() override { return std::move(_scene); }

private:
    std::string _name;
    int _index;
    CodeSceneSource::Builder _build;
    int _steps;
    std::vector<float> _script;
    std::size_t _step = 0;
    std::unique_ptr<Engine::Scene> _scene;
};

std::string Name(Loomwork::Core::GameAction a)
{
    return std::string(Loomwork::Core::ToString(a));
}
} // namespace

std::unique_ptr<Engine::SceneBuild> CodeSceneSource::Begin(const std::string& sceneName, int buildIndex)
{
    // An unknown name gives null and is not noted in begun. The script is copied into the build,
    // so changing progressScript affects later builds only.
    auto it = _scenes.find(sceneName);
    if (it == _scenes.end()) return nullptr;
    begun.push_back(sceneName);
    return std::make_unique<CodeSceneBuild>(sceneName, buildIndex, it->second.build, it->second.steps,
                                            progressScript);
}

void BusJournal::OnGameAction(Loomwork::Core::GameAction action)
{
    _journal.push_back("Action:" + Name(action));
}

void BusJournal::OnGameStateChanged(Loomwork::Core::GameState newState, Loomwork::Core::GameState oldState)
{
    _journal.push_back(
        fmt::format("State:{}<-{}", Loomwork::Core::ToString(newState), Loomwork::Core::ToString(oldState)));
}

void FrameworkTest::SetUp()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two simultaneous runs of the same test apart. Parameterised tests have
    // slashes in their names, which would turn into nested folders if they were not replaced.
    std::string folder =
        fmt::format("kestrune-core-{}-{}-{}", info->test_suite_name(), info->name(), ::getpid());
    std::replace(folder.begin(), folder.end(), '/', '_');
    dataDir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dataDir);
    ManagerSwitches::Clear();
    Loomwork::Core::GameStateEvent::Reset();
    Loomwork::Core::GameActionEvent::Reset();
    // Captures from before the runtime is made, so lines logged while it starts are included.
    log = std::make_unique<Engine::LogCapture>();
    MakeRuntime();
}

void FrameworkTest::RecordLogInJournal()
{
    // 0 means no sink is registered. The check keeps a second call from journalling each line
    // twice.
    if (_journalSink == 0)
        _journalSink = Engine::Log::AddSink([this](Engine::LogLevel, std::string_view text)
                                            { journal.push_back("Log:" + std::string(text)); });
}

void FrameworkTest::TearDown()
{
    // Removed first, because the sink's lambda holds this and writes to the journal; lines logged
    // while the runtime ends are no longer recorded.
    if (_journalSink != 0) Engine::Log::RemoveSink(_journalSink);
    _journalSink = 0;
    // The runtime ends before the assets, since its components were given pointers to objects that
    // modules owns.
    runtime.reset();
    modules.reset();
    log.reset();
    Loomwork::Core::GameStateEvent::Reset();
    Loomwork::Core::GameActionEvent::Reset();
    ManagerSwitches::Clear();
    std::error_code ignored;
    // With the error code, a folder that can't be deleted does not throw out of TearDown.
    std::filesystem::remove_all(dataDir, ignored);
}

void FrameworkTest::UseDataFolder()
{
    // Remembered so that the runtime made by Restart opens the same folder again.
    _onDisk = true;
    ASSERT_TRUE(runtime->Service<Engine::Storage>().Open(dataDir));
}

void FrameworkTest::Restart()
{
    EXPECT_TRUE(_onDisk) << "a restart reads back only what reached the data folder";
    // The old runtime is gone before the new one opens the folder, so the two never use it
    // together.
    runtime.reset();
    modules.reset();
    MakeRuntime();
}

void FrameworkTest::MakeRuntime()
{
    runtime = std::make_unique<Engine::Runtime>();
    // Opened before a scene can load, so components find the saved values when they are set up.
    if (_onDisk) runtime->Service<Engine::Storage>().Open(dataDir);
    runtime->Service<Engine::AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR);
    runtime->Service<Engine::AudioSystem>().SetAssetRoot(KESTRUNE_ASSETS_DIR);
    runtime->Service<Engine::Input>();
    auto source = std::make_unique<CodeSceneSource>();
    // Ownership moves to the scene manager below, so this pointer lasts as long as the runtime.
    // Restart brings a new source: scenes a test added itself have to be added again.
    scenes = source.get();
    scenes->Add("Splash", [this](Engine::Scene& scene) { BuildFramework(scene.CreateObject("Loomwork")); });
    scenes->Add("Game", {});
    // Levels 1 to 3 exist as scenes, whatever options.levelsCount says.
    for (int i = 1; i <= 3; ++i)
        scenes->Add("Level " + std::to_string(i), {});
    runtime->Scenes().SetSource(std::move(source));
}

void FrameworkTest::BuildFramework(Engine::SceneObject& root)
{
    using namespace Loomwork;
    auto& manager = root.AddComponent<Core::LoomworkManager>();
    manager.debugMode = options.debugMode;
    manager.debugControl = options.debugControl;
    manager.frameRate = options.frameRate;
    root.AddComponent<Core::LoomworkTimeManager>();

    Engine::SceneObject& loaderObject = root.CreateChild("SceneLoader");
    auto& loader = loaderObject.AddComponent<Modules::SceneLoaderSystem::SceneLoader>();
    Engine::SceneObject& overlay = loaderObject.CreateChild("Overlay");
    loader.canvasGroup = &overlay.AddComponent<Engine::CanvasGroup>();

    auto& levels = root.CreateChild("Levels").AddComponent<Modules::LevelsSystem::LevelsManager>();
    levels.levelsCount = options.levelsCount;
    levels.useOneScene = options.useOneScene;
    levels.endless = options.endless;
    if (options.withModules) BuildModules(root);
    root.CreateChild("Analytics").AddComponent<Modules::AnalyticsSystem::AnalyticsManager>();
    if (extendFramework) extendFramework(root);
}

void FrameworkTest::BuildModules(Engine::SceneObject& root)
{
    using namespace Loomwork::Modules;
    modules = std::make_unique<ModuleAssets>();
    ModuleAssets& m = *modules;
    m.money = std::make_unique<WalletSystem::Wallet>();
    m.money->walletID = "Money";
    // Tests rely on this amount: after Add(5) they expect 15.
    m.money->startAmount = 10;
    m.diamond = std::make_unique<WalletSystem::Wallet>();
    m.diamond->walletID = "Diamond";
    m.diamond->startAmount = 0;
    auto& wallets = root.CreateChild("Wallets").AddComponent<WalletSystem::WalletsManager>();
    wallets.money = m.money.get();
    wallets.wallets = {m.diamond.get()};

    m.mainScore = std::make_unique<ScoreSystem::ScoreData>();
    m.mainScore->scoreID = "Main";
    auto& scores = root.CreateChild("Scores").AddComponent<ScoreSystem::ScoreManager>();
    scores.mainScore = m.mainScore.get();

    m.counter = std::make_unique<SaveValueSystem::SaveValueInt>();
    m.counter->itemID = "Counter";
    root.CreateChild("SavedSettings").AddComponent<SaveValueSystem::SaveValueManager>().saveValues = {
        m.counter.get()};

    m.win = std::make_unique<SoundSystem::SoundData>();
    m.win->soundName = "Win";
    m.win->clip = "sounds/Win.wav";
    m.lose = std::make_unique<SoundSystem::SoundData>();
    m.lose->soundName = "Lose";
    m.lose->clip = "sounds/Lose.wav";
    Engine::SceneObject& soundObject = root.CreateChild("Sound");
    auto& sound = soundObject.AddComponent<SoundSystem::SoundManager>();
    auto& sfx = soundObject.AddComponent<Engine::AudioSource>();
    sfx.playOnWake = false;
    sound.sfxAudioSource = &sfx;
    sound.allSounds = {m.win.get(), m.lose.get()};

    auto& colors = root.CreateChild("Colors").AddComponent<ColorSystem::ColorManager>();
    for (int i = 0; i < 4; ++i)
    {
        // Each palette has its own allocation, so the pointers given to the manager stay good when
        // this vector grows.
        m.palettes.push_back(std::make_unique<ColorSystem::ColorPalette>());
        colors.palettes.push_back(m.palettes.back().get());
    }
}

Engine::CanvasGroup* FrameworkTest::Overlay() const
{
    // Null when no loader exists, as before "Splash" is loaded.
    auto* loader = Loader();
    return loader ? loader->canvasGroup.Get() : nullptr;
}

void FrameworkTest::Step(int frames, float seconds)
{
    for (int i = 0; i < frames; ++i)
        runtime->StepFrame(seconds);
}

void FrameworkTest::PressKeys(const std::vector<Engine::Key>& keys)
{
    // The downs are queued together, so a chord such as LeftShift with S is seen in one frame. The
    // ups wait for the caller's next Step.
    for (Engine::Key k : keys)
        Keys().PushKeyDown(k);
    Step();
    for (Engine::Key k : keys)
        Keys().PushKeyUp(k);
}

void FrameworkTest::StepUntilIdle(int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        // Checked before stepping, so an idle runtime runs no frame. The loader is asked only if
        // there is one.
        const bool busy = runtime->Scenes().IsLoading() || (Loader() && Loader()->IsLoading());
        if (!busy) return;
        Step();
    }
    ADD_FAILURE() << "still loading after " << maxFrames << " frames";
}
} // namespace CoreTesting
