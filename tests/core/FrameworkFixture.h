#pragma once

#include "core/GameStateEvent.h"
#include "core/LoomworkManager.h"
#include "core/LoomworkTimeManager.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/levels/LevelsManager.h"
#include "core/scenes/SceneLoader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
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

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CoreTesting
{
// Scenes made by code: each named scene is built by a function, over `steps` frames of progress.
class CodeSceneSource final : public Engine::SceneSource
{
public:
    using Builder = std::function<void(Engine::Scene&)>;

    void Add(std::string name, Builder build, int steps = 1)
    {
        _names.push_back(name);
        _scenes[std::move(name)] = {std::move(build), steps};
    }
    const std::vector<std::string>& BuildList() const override { return _names; }
    std::unique_ptr<Engine::SceneBuild> Begin(const std::string& sceneName, int buildIndex) override;

    // Progress the next builds report, one value per Step (then 1); empty: even steps.
    std::vector<float> progressScript;
    // Scene names in the order their builds began.
    std::vector<std::string> begun;

private:
    struct Entry
    {
        Builder build;
        int steps = 1;
    };
    std::vector<std::string> _names;
    std::map<std::string, Entry, std::less<>> _scenes;
};

// A framework service that records its Setup and Save calls in a shared journal.
class RecordingService : public Engine::Component, public Loomwork::Core::ISetup, public Loomwork::Core::ISave
{
public:
    RecordingService(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name))
    {
    }
    void Setup(Loomwork::Core::LoomworkManager&) override { _journal.push_back(_name + ".Setup"); }
    void Save() override { _journal.push_back(_name + ".Save"); }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};

// Records the actions and states of both buses as text ("Action:Save", "State:InGame<-PreGame").
class BusJournal : public Loomwork::Core::IGameActionListener, public Loomwork::Core::IGameStateListener
{
public:
    explicit BusJournal(std::vector<std::string>& journal) : _journal(journal) {}
    void Listen()
    {
        Loomwork::Core::GameActionEvent::AddListener(this);
        Loomwork::Core::GameStateEvent::AddListener(this);
    }
    void OnGameAction(Loomwork::Core::GameAction action) override;
    void OnGameStateChanged(Loomwork::Core::GameState newState, Loomwork::Core::GameState oldState) override;

private:
    std::vector<std::string>& _journal;
};

// Resets the framework's global switches, which outlive runtimes.
struct ManagerSwitches : Loomwork::Core::LoomworkManager
{
    static void Clear()
    {
        s_debugMode = false;
        s_debugControl = false;
    }
};

// The options of the framework scene that FrameworkTest builds.
struct FrameworkOptions
{
    bool debugMode = true;
    bool debugControl = true;
    int frameRate = 60;
    int levelsCount = 100;
    bool useOneScene = true;
    bool endless = false;
    // Adds the progress modules (wallets, scores, saved settings, sound, colours) with their assets.
    bool withModules = false;
};

// The data assets of the module services, made by code; one set per framework scene build.
struct ModuleAssets
{
    std::unique_ptr<Loomwork::Modules::WalletSystem::Wallet> money, diamond;
    std::unique_ptr<Loomwork::Modules::ScoreSystem::ScoreData> mainScore;
    std::unique_ptr<Loomwork::Modules::SaveValueSystem::SaveValueInt> counter;
    std::unique_ptr<Loomwork::Modules::SoundSystem::SoundData> win, lose;
    std::vector<std::unique_ptr<Loomwork::Modules::ColorSystem::ColorPalette>> palettes;
};

// A runtime with stores in memory (or in a private data folder, see UseDataFolder), assets from the
// repository, scenes from code and a log capture. The framework scene ("Splash") holds the manager, a
// scene loader with an overlay, the levels manager, the modules when asked and the analytics manager;
// "Game" and "Level N" scenes are empty.
class FrameworkTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the stores in the test's data folder from now on (they keep to memory until then); call it
    // before touching the stores.
    void UseDataFolder();
    // A new runtime on the same data folder (the previous one is ended first).
    void Restart();
    // Builds the framework objects under `root` (used by the Splash scene).
    void BuildFramework(Engine::SceneObject& root);
    // Loads a scene at once (the first scene of a run).
    void LoadNow(const std::string& scene) { ASSERT_TRUE(runtime->Scenes().LoadSceneNow(scene)); }
    void Step(int frames = 1, float seconds = 1.0f / 60.0f);
    // Queues key downs for the next frame and their ups for the one after.
    void PressKeys(const std::vector<Engine::Key>& keys);
    void StepUntilIdle(int maxFrames = 600);
    // From now on every log line is also appended to the journal as "Log:<text>".
    void RecordLogInJournal();

    Loomwork::Core::LoomworkManager* Manager() const { return Loomwork::Core::LoomworkManager::Instance(); }
    Loomwork::Modules::LevelsSystem::LevelsManager* Levels() const
    {
        return Loomwork::Modules::LevelsSystem::LevelsManager::Instance();
    }
    Loomwork::Modules::SceneLoaderSystem::SceneLoader* Loader() const
    {
        return Loomwork::Modules::SceneLoaderSystem::SceneLoader::Instance();
    }
    Engine::CanvasGroup* Overlay() const;
    Engine::Storage& Stores() { return runtime->Service<Engine::Storage>(); }
    Engine::Input& Keys() { return runtime->Service<Engine::Input>(); }

    std::filesystem::path dataDir;
    FrameworkOptions options;
    // Extra set-up of the framework scene, run after the standard objects are made.
    std::function<void(Engine::SceneObject&)> extendFramework;
    std::vector<std::string> journal;
    std::unique_ptr<Engine::Runtime> runtime;
    CodeSceneSource* scenes = nullptr;
    std::unique_ptr<Engine::LogCapture> log;
    // Assets of the current runtime's module services (built when options.withModules).
    std::unique_ptr<ModuleAssets> modules;

private:
    void BuildModules(Engine::SceneObject& root);
    std::uint32_t _journalSink = 0;
    bool _onDisk = false;
    void MakeRuntime();
};
} // namespace CoreTesting
