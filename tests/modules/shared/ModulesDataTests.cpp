// The data the game ships (assets/data) and the services as a scene file declares them, read through
// the engine's loader: type and field names, the identifiers other parts ask for, and clips on disk.

#include "core/ISetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneBuild.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/colors/ColorManager.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

using namespace Loomwork::Modules;

namespace
{
// Member order matters: `assets` refers into `run`, so the run must be built first. The log
// capture is in place before the constructor body runs, so messages from setting the roots are
// caught as well.
class ModulesDataTest : public testing::Test
{
protected:
    ModulesDataTest()
    {
        // The asset database and the audio system each keep a root of their own, so both have to
        // be pointed at the shipped folder.
        assets.SetRoot(KESTRUNE_ASSETS_DIR);
        run.runtime.Service<Engine::AudioSystem>().SetAssetRoot(KESTRUNE_ASSETS_DIR);
    }
    // Anything above plain information counts, so a mere warning fails the tests that check this.
    bool HasErrors() const
    {
        for (const auto& line : log.Lines())
            if (line.level != Engine::LogLevel::Info) return true;
        return false;
    }

    ModulesTest::GameRun run;
    Engine::AssetDatabase& assets = run.runtime.Service<Engine::AssetDatabase>();
    Engine::LogCapture log;
};

// The services object of the splash scene, reduced to the modules.
constexpr const char* ServicesScene = R"({
  "objects": [
    {
      "name": "Services",
      "children": [
        {"name": "Wallets", "components": [{"type": "WalletsManager", "fields": {
          "money": "data/wallets/Money.json",
          "wallets": ["data/wallets/Money.json", "data/wallets/Diamond.json"]}}]},
        {"name": "Scores", "components": [{"type": "ScoreManager", "fields": {
          "mainScore": "data/scores/MainScore.json", "scores": ["data/scores/MainScore.json"]}}]},
        {"name": "Settings", "components": [{"type": "SaveValueManager", "fields": {
          "saveValues": ["data/savevalues/Music.json", "data/savevalues/Sound.json", "data/savevalues/Volume.json"]}}]},
        {"name": "Sound",
         "components": [{"type": "SoundManager", "fields": {
           "sfxAudioSource": {"id": "effects"}, "ambientAudioSource": {"id": "ambient"},
           "click": "data/sounds/Click.json",
           "allSounds": ["data/sounds/Win.json", "data/sounds/Lose.json", "data/sounds/Click.json"],
           "ambientSettings": "data/savevalues/Music.json", "sfxSoundSettings": "data/savevalues/Sound.json"}}],
         "children": [
           {"name": "Effects", "id": "effects", "components": [{"type": "AudioSource", "fields": {"playOnWake": false}}]},
           {"name": "Ambient", "id": "ambient", "components": [{"type": "AudioSource", "fields": {
             "clipPath": "sounds/Music.wav", "playOnWake": false}}]}
         ]},
        {"name": "Colors", "components": [{"type": "ColorManager", "fields": {"palettes": [
          "data/palettes/Meadow.json", "data/palettes/Ocean.json", "data/palettes/Dusk.json",
          "data/palettes/Ember.json"]}}]}
      ]
    }
  ]
})";
} // namespace

TEST_F(ModulesDataTest, ShippedAssetsCarryTheIdentifiersTheGameAsksFor)
{
    auto* money = assets.Load<WalletSystem::Wallet>("data/wallets/Money.json");
    auto* diamond = assets.Load<WalletSystem::Wallet>("data/wallets/Diamond.json");
    auto* score = assets.Load<ScoreSystem::ScoreData>("data/scores/MainScore.json");
    auto* music = assets.Load<SaveValueSystem::SaveValueBool>("data/savevalues/Music.json");
    auto* effects = assets.Load<SaveValueSystem::SaveValueBool>("data/savevalues/Sound.json");
    auto* volume = assets.Load<SaveValueSystem::SaveValueFloat>("data/savevalues/Volume.json");
    // Stops here when a file is missing or does not load as the requested type, since the checks
    // below dereference every pointer.
    ASSERT_TRUE(money && diamond && score && music && effects && volume);
    EXPECT_EQ(money->WalletID(), "Money");
    EXPECT_EQ(diamond->WalletID(), "Diamond");
    // The identifier is the end of the save key, as in `SaveItemKeyBoolMusic`, so two equal ones
    // would make both switches share one stored value.
    EXPECT_NE(music->ItemID(), effects->ItemID());
    EXPECT_GE(volume->initValue, volume->MinValue());
    EXPECT_LE(volume->initValue, volume->MaxValue());

    for (const char* name : {"Win", "Lose", "Click"})
    {
        // One name has to match in three places: the file, the sound's own name used by TryPlay,
        // and the clip's name, by which the silent backend counts plays.
        auto* sound = assets.Load<SoundSystem::SoundData>(std::string("data/sounds/") + name + ".json");
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_EQ(sound->SoundName(), name);
        ASSERT_NE(sound->Clip(), nullptr) << name;
        EXPECT_EQ(sound->Clip()->Name(), name);
    }

    std::size_t palettes = 0;
    // Walks the folder instead of a fixed list, so a newly added palette is checked without
    // touching this test. Any file in there has to load as a palette.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KESTRUNE_ASSETS_DIR) + "/data/palettes"))
    {
        const std::string path = "data/palettes/" + entry.path().filename().string();
        EXPECT_NE(assets.Load<ColorSystem::ColorPalette>(path), nullptr) << path;
        ++palettes;
    }
    // The loop alone would pass on an empty folder; four is the number of palettes the scene text
    // below set-up names.
    EXPECT_GE(palettes, 4u);
    EXPECT_FALSE(HasErrors());
}

TEST_F(ModulesDataTest, ServicesDeclaredInASceneFileSetUpPlayAndSave)
{
    // Serves the text under the path that belongs to the scene name, so the loader finds it
    // without a file on disk.
    assets.SetFileText("scenes/ModulesServices.json", ServicesScene);
    Engine::JsonSceneBuild build(assets, "ModulesServices", -1);
    // The build advances in steps and reports progress up to 1. Failure is tested first, because a
    // failed build might never get there.
    while (!build.Failed() && build.Step() < 1.0f)
    {
    }
    ASSERT_FALSE(build.Failed());
    Engine::Scene& scene = run.runtime.Scenes().AddScene(build.Take());
    Engine::SceneObject& services = *scene.Find("Services");

    // What the framework manager does at start-up: every service, in hierarchy order.
    std::vector<Loomwork::Core::ISetup*> setups;
    services.GetComponentsInChildren(setups, true);
    // Wallets, Scores, Settings, Sound and Colors. A service whose component was not created would
    // show up here as a lower count.
    ASSERT_EQ(setups.size(), 5u);
    // The order is significant: Settings comes before Sound, so the saved switches are set up by
    // the time the sound service uses them.
    for (Loomwork::Core::ISetup* setup : setups)
        setup->Setup(ModulesTest::Manager());
    run.runtime.StepFrame();

    WalletSystem::Wallet* diamond = nullptr;
    ASSERT_TRUE(WalletSystem::WalletsManager::Instance()->TryGetWallet("Diamond", diamond));
    WalletSystem::WalletsManager::Instance()->Money()->Add(10);
    diamond->Add(10);
    ScoreSystem::ScoreManager::Instance()->MainScore()->Add(3);

    auto& silent = *run.runtime.Service<Engine::AudioSystem>().Silent();
    // The ambient source has `playOnWake` off, so this single play is the sound service's doing.
    EXPECT_EQ(silent.CountPlays("Music"), 1u);
    EXPECT_TRUE(SoundSystem::SoundManager::Instance()->TryPlay("Win"));
    EXPECT_TRUE(SoundSystem::SoundManager::Instance()->TryPlay("Lose"));
    EXPECT_TRUE(SoundSystem::SoundManager::Instance()->Click());
    EXPECT_EQ(silent.CountPlays("Win"), 1u);
    EXPECT_EQ(silent.CountPlays("Lose"), 1u);
    EXPECT_EQ(silent.CountPlays("Click"), 1u);

    // Loading the path again yields the asset the scene already uses, which is why toggling it
    // here reaches the sound service and mutes the ambient source.
    auto* music = assets.Load<SaveValueSystem::SaveValueBool>("data/savevalues/Music.json");
    music->Toggle();
    EXPECT_TRUE(services.Find("Sound/Ambient")->GetComponent<Engine::AudioSource>()->mute);
    // Moves from the first palette, index 0, to index 1, the value expected in the store below.
    EXPECT_NE(ColorSystem::ColorManager::Instance()->NextPalette(), nullptr);

    std::vector<Loomwork::Core::ISave*> saves;
    services.GetComponentsInChildren(saves, true);
    ASSERT_EQ(saves.size(), 4u); // the sound service saves nothing
    for (Loomwork::Core::ISave* save : saves)
        save->Save();
    Engine::SaveStore& store = run.Saves();
    // The shipped Money asset starts at 20 and 10 were added, while Diamond starts at 0. The
    // fallback of -1 matches none of the expected amounts, so a missing key cannot pass.
    EXPECT_EQ(store.Load("CurrentWalletValueMoney", -1), 30);
    EXPECT_EQ(store.Load("CurrentWalletValueDiamond", -1), 10);
    EXPECT_EQ(store.Load("BestScoreKeyMainScore", -1), 3);
    // The fallback is true, so false can only come from a value that was really written.
    EXPECT_FALSE(store.Load("SaveItemKeyBoolMusic", true));
    // Neither Sound nor Volume was changed in this run, and saving leaves untouched values out of
    // the store.
    EXPECT_FALSE(store.HasKey("SaveItemKeyBoolSound"));
    EXPECT_FALSE(store.HasKey("SaveItemKeyFloatVolume"));
    EXPECT_EQ(store.Load("CurrentPaletteIndexKey", -1), 1);
    // Covers the whole path, from building the scene through set-up and play to saving.
    EXPECT_FALSE(HasErrors());
}
