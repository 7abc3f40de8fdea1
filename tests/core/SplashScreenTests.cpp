/*
 * Follows the splash screen from its progress caption to the scene it opens. The caption
 * calculation is checked alone with a table of values; the other tests load a small splash scene
 * built in code and step frames while a scripted progress drives the slider and text. Further
 * cases choose the first game scene from the behaviour, the saved level and the options, or leave
 * the splash showing when no scene can be loaded. The last test starts the splash scene from its
 * file and checks the services and the opened game.
 */
#include "core/SplashScreen.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modules/colors/ColorManager.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/core/FrameworkFixture.h"

#include <cmath>
#include <limits>
#include <typeinfo>

using namespace CoreTesting;
using Loomwork::Core::SplashScreen;
using Behaviour = Loomwork::Core::SplashScreen::SplashScreenBehaviour;

// Pairs a raw engine progress with the text it should give.
struct CaptionCase
{
    float engineProgress;
    const char* caption;
};

class SplashScreenCaption : public testing::TestWithParam<CaptionCase>
{
};

TEST_P(SplashScreenCaption, ShowsTheShareOfTheEnginesNinetyPercent)
{
    EXPECT_EQ(SplashScreen::Caption(GetParam().engineProgress), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Progress, SplashScreenCaption,
                         testing::Values(CaptionCase{0.0f, "0 / 100"}, CaptionCase{0.45f, "50 / 100"},
                                         CaptionCase{0.9f, "100 / 100"}, CaptionCase{1.0f, "100 / 100"},
                                         CaptionCase{0.3f, "33 / 100"}, CaptionCase{0.899f, "100 / 100"},
                                         CaptionCase{-0.5f, "0 / 100"},
                                         CaptionCase{std::numeric_limits<float>::quiet_NaN(), "0 / 100"}),
                         [](const testing::TestParamInfo<CaptionCase>& param)
                         {
                             // The engine's progress in thousandths: "At450", "AtMinus500", "NotANumber".
                             const float p = param.param.engineProgress;
                             // Handled first, because lround has no defined result for NaN.
                             if (std::isnan(p)) return std::string("NotANumber");
                             // Thousandths keep the names distinct: 0.899 becomes At899 and 0.9
                             // becomes At900, where hundredths would make both 90. The sign is
                             // spelled out because test names may hold only letters, digits and
                             // underscores.
                             const long thousandths = std::lround(p * 1000.0f);
                             return (thousandths < 0 ? "AtMinus" : "At") +
                                    std::to_string(std::labs(thousandths));
                         });

// The splash scenes are built when they are loaded, from the fixture's fields as they stand then.
// A test therefore has to set behaviour, customScene and useSlider before LoadNow.
class SplashScreenTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        scenes->Add("SplashUI", [this](Engine::Scene& scene) { BuildSplash(scene, true); });
        scenes->Add("SplashAlone", [this](Engine::Scene& scene) { BuildSplash(scene, false); });
    }

    // Without the framework the splash stands alone, which is the case of a scene that has no
    // manager.
    void BuildSplash(Engine::Scene& scene, bool withFramework)
    {
        if (withFramework) BuildFramework(scene.CreateObject("Loomwork"));
        Engine::SceneObject& object = scene.CreateObject("SplashScreen");
        SplashScreen& splash = object.AddComponent<SplashScreen>();
        splash.behaviour = behaviour;
        splash.customSceneName = customScene;
        splash.useSlider = useSlider;
        splash.slider = &object.CreateChild("Slider").AddComponent<Engine::Slider>();
        splash.sliderText = &object.CreateChild("Caption").AddComponent<Engine::Text>();
        // Plain pointers into the scene just built. They dangle once the splash is freed, so tests
        // that run past that point copy them into an Engine::Ref first.
        slider = splash.slider.Get();
        caption = splash.sliderText.Get();
    }

    Behaviour behaviour = Behaviour::NextLevel;
    std::string customScene = "Game";
    bool useSlider = true;
    Engine::Slider* slider = nullptr;
    Engine::Text* caption = nullptr;
};

TEST_F(SplashScreenTest, CaptionFollowsTheLoadUntilTheGameSceneReplacesTheSplash)
{
    LoadNow("SplashUI");
    // The script gives shares of the whole load, not raw engine progress: 0.5 shows as "50 / 100",
    // whereas a raw 0.5 would show 56.
    scenes->progressScript = {0.0f, 0.5f, 1.0f};
    // Read after the routines and before the scene-load step, which frees the splash in the last frame.
    const Engine::Ref<Engine::Slider> bar = slider;
    const Engine::Ref<Engine::Text> text = caption;
    std::vector<std::string> captions;
    std::vector<float> values;
    runtime->AddHook(Engine::Runtime::Phase::LateFrame,
                     [&]
                     {
                         // The hook stays installed for all six steps, but the text is freed with
                         // the splash after the fourth.
                         if (!text) return;
                         captions.push_back(text->text);
                         values.push_back(bar->Value());
                         EXPECT_EQ(bar->MinValue(), 0.0f);
                         EXPECT_EQ(bar->MaxValue(), 1.0f);
                     });
    Step(6);
    // The hook reads before the frame's load step, so the display is one frame behind: the first
    // "0 / 100" comes before any scripted value, and the other three match 0.0, 0.5 and 1.0.
    EXPECT_EQ(captions, (std::vector<std::string>{"0 / 100", "0 / 100", "50 / 100", "100 / 100"}));
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(text); // the splash scene is gone
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Game");
    EXPECT_NE(Manager(), nullptr); // kept across the load
    EXPECT_EQ(scenes->begun.back(), "Game");
}

// What the frames show: read after each whole frame (where a window draws), the last caption the
// splash shows before the game scene replaces it is "100 / 100".
TEST_F(SplashScreenTest, TheLastDrawnSplashFrameShowsTheWholeLoad)
{
    LoadNow("SplashUI");
    scenes->progressScript = {0.0f, 0.5f, 1.0f};
    const Engine::Ref<Engine::Text> text = caption;
    std::vector<std::string> drawn;
    // Stops as soon as the splash is freed; the limit of 8 keeps a load that does not finish from
    // looping forever.
    for (int i = 0; i < 8 && text; ++i)
    {
        Step(1);
        // Checked again because the step just made may have freed the text.
        if (text) drawn.push_back(text->text);
    }
    EXPECT_FALSE(text);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), "100 / 100");
    EXPECT_EQ(drawn.front(), "0 / 100");
}

TEST_F(SplashScreenTest, AHiddenSliderStillFollowsTheLoad)
{
    useSlider = false;
    LoadNow("SplashUI");
    scenes->progressScript = {0.5f, 1.0f};
    Step(1); // the frame's load step reached half, shown at its end
    // Turning the slider off deactivates its object, yet its value is still updated along with the
    // caption.
    EXPECT_FALSE(slider->Owner().ActiveSelf());
    EXPECT_EQ(caption->text, "50 / 100");
    EXPECT_EQ(slider->Value(), 0.5f);
}

// The name labels the test, savedLevel is put into the store before start-up, and loaded is the
// scene that must end up active.
struct SceneChoiceCase
{
    const char* name;
    Behaviour behaviour;
    bool useOneScene;
    int savedLevel;
    const char* loaded;
};

class SplashScreenSceneChoice : public SplashScreenTest, public testing::WithParamInterface<SceneChoiceCase>
{
};

TEST_P(SplashScreenSceneChoice, LoadsTheFirstGameScene)
{
    const SceneChoiceCase& c = GetParam();
    behaviour = c.behaviour;
    customScene = "Level 2";
    options.useOneScene = c.useOneScene;
    // Saved before the scene loads, so that the levels service can read it when it is set up.
    Stores().Saves().Save(Loomwork::Modules::LevelsSystem::LevelsManager::CurrentLevelKey, c.savedLevel);
    LoadNow("SplashUI");
    Step(4);
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), c.loaded);
}

// All but the last row save level 3, which shows when the level counts: a custom scene and the
// one-scene option ignore it, and otherwise it selects "Level 3". A saved 0 leads to "Level 1".
INSTANTIATE_TEST_SUITE_P(
    Scenes, SplashScreenSceneChoice,
    testing::Values(SceneChoiceCase{"CustomScene", Behaviour::CustomScene, false, 3, "Level 2"},
                    SceneChoiceCase{"OneScene", Behaviour::NextLevel, true, 3, "Game"},
                    SceneChoiceCase{"SceneOfTheCurrentLevel", Behaviour::NextLevel, false, 3, "Level 3"},
                    SceneChoiceCase{"FirstRun", Behaviour::NextLevel, false, 0, "Level 1"}),
    [](const testing::TestParamInfo<SceneChoiceCase>& param) { return std::string(param.param.name); });

TEST_F(SplashScreenTest, WithoutAFrameworkManagerNothingIsLoaded)
{
    LoadNow("SplashAlone");
    Step(5);
    EXPECT_TRUE(
        log->Contains("No LoomworkManager in the scene, please insure you have an instance of loomwork "
                      "in the splashScreen",
                      Engine::LogLevel::Error));
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "SplashAlone");
    // The single entry is the load of SplashAlone itself.
    EXPECT_EQ(scenes->begun.size(), 1u);
    EXPECT_EQ(slider->MaxValue(), 1.0f);
}

TEST_F(SplashScreenTest, AnUnknownFirstSceneLeavesTheSplashShowing)
{
    behaviour = Behaviour::CustomScene;
    customScene = "Missing";
    LoadNow("SplashUI");
    Step(5);
    EXPECT_TRUE(log->Contains("Missing", Engine::LogLevel::Error));
    // The failed load leaves the current scene in place, with an error that names the scene.
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "SplashUI");
}

// The shipped splash scene, read from its file: the whole start-up of a run.
class ShippedSplashTest : public FrameworkTest
{
protected:
    void UseShippedScenes()
    {
        auto& assets = runtime->Service<Engine::AssetDatabase>();
        // The scene list and the Game scene are supplied as text, so the test depends on the
        // shipped files for the splash alone.
        assets.SetFileText("build.json", R"({"scenes": ["Splash", "Game"]})");
        assets.SetFileText("scenes/Game.json", R"({"objects": [{"name": "Board"}]})");
        runtime->Scenes().SetSource(std::make_unique<Engine::JsonSceneSource>(assets));
        // SetSource has replaced the scripted source this pointer referred to, so it must not be
        // used from here on.
        scenes = nullptr;
    }
};

TEST_F(ShippedSplashTest, StartsEveryServiceOnceInOrderAndOpensTheGame)
{
    UseShippedScenes();
    LoadNow("Splash");
    for (const auto& line : log->Lines())
        EXPECT_EQ(line.level, Engine::LogLevel::Info) << line.text;

    ASSERT_NE(Manager(), nullptr);
    std::vector<std::string> order;
    // ISetup gives no access to the scene object, so each entry is cast across to
    // Engine::Component to read its owner's name. "Loomwork" appears once, for the time manager on
    // the manager's own object.
    for (Loomwork::Core::ISetup* s : Manager()->Setups())
        order.push_back(dynamic_cast<Engine::Component*>(s)->Owner().Name());
    // The start-up order: the manager's own object, then each service child in hierarchy order.
    EXPECT_EQ(order, (std::vector<std::string>{"Loomwork", "SceneLoader", "Levels", "Wallets", "Scores",
                                               "SavedSettings", "Sound", "Shop", "Achievements", "Colors",
                                               "Notifications", "Questions", "ProgressionTracker"}));
    EXPECT_EQ(Manager()->Saves().size(),
              6u); // levels, wallets, scores, saved settings, colours, achievements
    EXPECT_NE(Loomwork::Modules::WalletSystem::WalletsManager::Instance(), nullptr);
    EXPECT_NE(Loomwork::Modules::ScoreSystem::ScoreManager::Instance(), nullptr);
    EXPECT_NE(Loomwork::Modules::SoundSystem::SoundManager::Instance(), nullptr);
    EXPECT_NE(Loomwork::Modules::ColorSystem::ColorManager::Instance(), nullptr);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->alpha, 0.0f);

    // Waits at most 30 frames, so a load that does not finish fails the check below instead of
    // hanging.
    for (int i = 0; i < 30 && runtime->Scenes().ActiveScene()->Name() != "Game"; ++i)
        Step();
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Game");
    // Board exists in the Game text above, the Sound service was kept across the load, and the
    // splash's own canvas went away with its scene.
    EXPECT_NE(runtime->Scenes().FindObject("Board"), nullptr);
    EXPECT_NE(runtime->Scenes().FindObject("Loomwork/Sound"), nullptr);
    EXPECT_EQ(runtime->Scenes().FindObject("SplashCanvas"), nullptr);
}
