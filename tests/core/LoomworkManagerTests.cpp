/*
 * Covers the framework manager from start-up to quitting: setting services up, saving them,
 * relaying events to the action bus, the debug reload and the privacy link. Recording services and
 * a bus listener write into one shared journal, so the order of calls across different objects can
 * be compared as a list of strings. Options must be set before the scene is loaded, because the
 * manager takes them up at start-up. Tests that need another layout add their own scene, and most
 * then step frames until a load or a destruction has taken effect.
 */
#include "core/LoomworkSettings.h"
#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/FrameworkFixture.h"

#include <algorithm>

using namespace CoreTesting;
using Loomwork::Core::GameActionEvent;
using Loomwork::Core::GameStateEvent;
using Loomwork::Core::LoomworkManager;

namespace
{
// Keeps the journal's order, so the result can be compared both for content and for sequence.
// Entries have the form "Root.Setup" or "Action:Pause", which is why a suffix picks out one kind
// of event from all sources.
std::vector<std::string> Matching(const std::vector<std::string>& journal, std::string_view suffix)
{
    std::vector<std::string> out;
    for (const std::string& line : journal)
        if (line.ends_with(suffix)) out.push_back(line);
    return out;
}

// Services in awkward places: on the root, under an inactive child, disabled, and nested.
void AddRecordingServices(Engine::SceneObject& root, std::vector<std::string>& journal)
{
    root.AddComponent<RecordingService>(journal, "Root");
    Engine::SceneObject& hidden = root.CreateChild("Hidden");
    // Inactive before the service is added, so finding it shows that the search for services does
    // not skip inactive objects.
    hidden.SetActive(false);
    hidden.AddComponent<RecordingService>(journal, "Hidden");
    Engine::SceneObject& off = root.CreateChild("Off");
    off.AddComponent<RecordingService>(journal, "Disabled").SetEnabled(false);
    off.CreateChild("Deep").AddComponent<RecordingService>(journal, "Deep");
}
} // namespace

class LoomworkManagerTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The recorders join the framework's root object, next to the services it already has.
        extendFramework = [this](Engine::SceneObject& root) { AddRecordingServices(root, journal); };
    }
};

TEST_F(LoomworkManagerTest, StartUpSetsEveryServiceUpOnceInHierarchyOrder)
{
    options.frameRate = 30;
    BusJournal early(journal);
    early.Listen();
    LoadNow("Splash");

    EXPECT_EQ(Matching(journal, ".Setup"),
              (std::vector<std::string>{"Root.Setup", "Hidden.Setup", "Disabled.Setup", "Deep.Setup"}));
    ASSERT_NE(Manager(), nullptr);
    const auto setups = Manager()->Setups();
    // An ASSERT, because the indexing below would read past the end of a shorter list.
    ASSERT_GE(setups.size(), 8u);
    // The manager's own object first (time manager, then the root recorder), then the child subtrees.
    EXPECT_NE(dynamic_cast<Loomwork::Core::LoomworkTimeManager*>(setups[0]), nullptr);
    EXPECT_NE(dynamic_cast<RecordingService*>(setups[1]), nullptr);
    EXPECT_NE(dynamic_cast<Loomwork::Modules::SceneLoaderSystem::SceneLoader*>(setups[2]), nullptr);
    EXPECT_NE(dynamic_cast<Loomwork::Modules::LevelsSystem::LevelsManager*>(setups[3]), nullptr);
    EXPECT_EQ(Manager()->Saves().size(), 5u); // levels and the four recorders

    EXPECT_NE(Loomwork::Core::LoomworkTimeManager::Instance(), nullptr);
    EXPECT_EQ(runtime->Clock().TargetFrameRate(), 30);
    EXPECT_TRUE(LoomworkManager::DebugMode());
    EXPECT_TRUE(LoomworkManager::DebugControl());
    ASSERT_NE(Manager()->Settings(), nullptr);
    EXPECT_EQ(Manager()->Settings()->GameName(), "Kestrune");
    // The bus reset dropped the listener that registered before the manager existed.
    GameActionEvent::Trigger(Loomwork::Core::GameAction::Pause, false);
    EXPECT_TRUE(Matching(journal, "Pause").empty());

    // Scene loads neither set up again nor lose the manager.
    runtime->Scenes().LoadSceneAsync("Game");
    Step(5);
    // Still the four from start-up; a second round of setups would make eight.
    EXPECT_EQ(Matching(journal, ".Setup").size(), 4u);
    ASSERT_NE(Manager(), nullptr);
    // The manager's object lives in the kept scene, which is why replacing the splash scene does
    // not free it.
    EXPECT_EQ(Manager()->Owner().GetScene(), &runtime->Scenes().KeptScene());
}

TEST_F(LoomworkManagerTest, AddingTheManagerAddsTheTimeManager)
{
    scenes->Add("Bare",
                [](Engine::Scene& scene) { scene.CreateObject("Loomwork").AddComponent<LoomworkManager>(); });
    LoadNow("Bare");
    ASSERT_NE(Manager(), nullptr);
    // The scene added nothing but the manager, so the time manager on the same object came with
    // it.
    auto* time = Manager()->Owner().GetComponent<Loomwork::Core::LoomworkTimeManager>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(Loomwork::Core::LoomworkTimeManager::Instance(), time);
}

TEST_F(LoomworkManagerTest, ASecondManagerIsRemovedWithItsServicesAndChangesNothing)
{
    scenes->Add("Second",
                [this](Engine::Scene& scene)
                {
                    Engine::SceneObject& root = scene.CreateObject("Loomwork2");
                    auto& second = root.AddComponent<LoomworkManager>();
                    // These values differ from the first manager's 60, true and true, so a
                    // duplicate that applied its own settings would show up in the checks below.
                    second.frameRate = 15;
                    second.debugMode = false;
                    second.debugControl = false;
                    root.CreateChild("Service").AddComponent<RecordingService>(journal, "Duplicate");
                    root.CreateChild("Analytics")
                        .AddComponent<Loomwork::Modules::AnalyticsSystem::AnalyticsManager>();
                    // Finding this object later proves that the scene did load, and that the
                    // missing Loomwork2 was removed rather than not built.
                    scene.CreateObject("Other");
                });
    LoadNow("Splash");
    LoomworkManager* first = Manager();
    BusJournal listener(journal);
    listener.Listen();
    // Counted after the journal listener has joined, so any difference later comes from loading
    // the second scene, for instance from its analytics service registering itself.
    const std::size_t stateListeners = GameStateEvent::ListenerCount();
    const std::size_t actionListeners = GameActionEvent::ListenerCount();

    runtime->Scenes().LoadSceneAsync("Second");
    Step(5);

    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(runtime->Scenes().FindObject("Loomwork2"), nullptr);
    EXPECT_NE(runtime->Scenes().FindObject("Other"), nullptr);
    EXPECT_EQ(runtime->Clock().TargetFrameRate(), 60);
    EXPECT_TRUE(LoomworkManager::DebugMode());
    EXPECT_TRUE(LoomworkManager::DebugControl());
    EXPECT_EQ(GameStateEvent::ListenerCount(), stateListeners);
    EXPECT_EQ(GameActionEvent::ListenerCount(), actionListeners);

    runtime->App().SetFocus(false);
    EXPECT_TRUE(Matching(journal, "Duplicate.Setup").empty());
    EXPECT_TRUE(Matching(journal, "Duplicate.Save").empty());
    // One entry means that a single manager answered the focus loss.
    EXPECT_EQ(Matching(journal, "Root.Save").size(), 1u);
}

TEST_F(LoomworkManagerTest, FocusLossAnnouncesSavesEveryServiceInOrderThenAnnouncesTheSave)
{
    LoadNow("Splash");
    BusJournal listener(journal);
    listener.Listen();
    // Drops the setup entries, so that the list below can be compared whole.
    journal.clear();
    // Log lines go into the same journal as the calls, which fixes their position relative to the
    // saves.
    RecordLogInJournal();

    runtime->App().SetFocus(false);
    // The first log line precedes the saves, while the "Action =>" line follows the Save action,
    // because the bus logs after it has called its listeners.
    const std::vector<std::string> expected{"Action:LostFocus", "Log:<color=White>Save</color>",
                                            "Root.Save",        "Hidden.Save",
                                            "Disabled.Save",    "Deep.Save",
                                            "Action:Save",      "Log:Action => <color=White>Save</Color>"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    runtime->App().SetFocus(true);
    // Regaining focus is announced but saves nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"Action:RegainFocus"}));

    journal.clear();
    runtime->App().Quit();
    // Quitting runs the same save without the LostFocus action, so the expected list is the
    // earlier one minus its first entry.
    EXPECT_EQ(journal, (std::vector<std::string>(expected.begin() + 1, expected.end())));
}

TEST_F(LoomworkManagerTest, AServiceFreedAfterSetupIsNoLongerSaved)
{
    LoadNow("Splash");
    // The Off object holds the Disabled service and has the Deep one below it, so destroying it
    // takes both away.
    Engine::Destroy(*runtime->Scenes().FindObject("Loomwork/Off"));
    // The destruction is carried out by the frame step; the save that follows must then pass over
    // the two freed services.
    Step();
    journal.clear();
    runtime->App().SetFocus(false);
    EXPECT_EQ(Matching(journal, ".Save"), (std::vector<std::string>{"Root.Save", "Hidden.Save"}));
}

TEST_F(LoomworkManagerTest, SceneLoadsAreRelayedToTheActionBus)
{
    LoadNow("Splash");
    BusJournal listener(journal);
    listener.Listen();
    runtime->Scenes().LoadSceneAsync("Game");
    Step(5);
    EXPECT_EQ(Matching(journal, "SceneLoaded"), (std::vector<std::string>{"Action:SceneLoaded"}));
    EXPECT_TRUE(log->Contains("On Scene Loaded <color=White>Game</color> load mode => Single"));
    // The relay triggers the action without its log line, even though debug mode is on; the
    // scene-load line above takes its place.
    EXPECT_FALSE(log->Contains("Action => <color=White>SceneLoaded</Color>"));
}

// Every line gated by DebugMode, with the switch on and off.
class LoomworkManagerDebugLines : public LoomworkManagerTest, public testing::WithParamInterface<bool>
{
};

TEST_P(LoomworkManagerDebugLines, AppearOnlyInDebugMode)
{
    options.debugMode = GetParam();
    LoadNow("Splash");
    runtime->Scenes().LoadSceneAsync("Game");
    Step(5);
    runtime->App().SetFocus(false);
    PressKeys({Engine::Key::LeftShift, Engine::Key::R});
    StepUntilIdle();

    const std::vector<std::string> gated{"<color=White>Save</color>", "Action => <color=White>Save</Color>",
                                         "On Scene Loaded <color=White>",
                                         "Action => <color=White>ReloadCurrentScene</Color>"};
    // The parameter doubles as the expected result: with debug mode on the line must be present,
    // with it off it must be absent.
    for (const std::string& line : gated)
        EXPECT_EQ(log->Contains(line), GetParam()) << line;
    // Focus actions are announced without a line, debug mode or not.
    EXPECT_FALSE(log->Contains("LostFocus"));
}

// testing::Bool() supplies false and true, so the suite runs once as Off and once as On.
INSTANTIATE_TEST_SUITE_P(DebugMode, LoomworkManagerDebugLines, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param)
                         { return std::string(param.param ? "On" : "Off"); });

// One row of the reload table: the keys held down, whether debug control is on, and whether a
// reload should follow.
struct ReloadKeyCase
{
    const char* name;
    bool debugControl;
    std::vector<Engine::Key> keys;
    bool reloads;
};

class LoomworkManagerReloadKey : public LoomworkManagerTest, public testing::WithParamInterface<ReloadKeyCase>
{
};

TEST_P(LoomworkManagerReloadKey, ReloadsOnlyWithDebugControlAndLeftShift)
{
    const ReloadKeyCase& c = GetParam();
    options.debugControl = c.debugControl;
    LoadNow("Splash");
    runtime->Scenes().LoadSceneAsync("Game");
    Step(5);
    BusJournal listener(journal);
    listener.Listen();
    // Forgets the loads of Splash and Game, so that whatever is listed at the end was begun by the
    // key press.
    scenes->begun.clear();

    // All keys go down before one single step, so the manager sees the combination in one frame
    // and the test can look at the state while the reload is just starting.
    for (Engine::Key k : c.keys)
        Keys().PushKeyDown(k);
    Step();
    // The action fires when the reload starts: the overlay has not begun to cover yet.
    EXPECT_EQ(Matching(journal, "ReloadCurrentScene").size(), c.reloads ? 1u : 0u);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_LT(Overlay()->alpha, 0.5f);
    StepUntilIdle();
    // The reload begins the active scene again, here Game, exactly once; the refused cases begin
    // nothing.
    EXPECT_EQ(scenes->begun, c.reloads ? std::vector<std::string>{"Game"} : std::vector<std::string>{});
}

// The first row meets all conditions. The others break them in turn: no shift, the right shift
// instead of the left, no R, and debug control switched off.
INSTANTIATE_TEST_SUITE_P(
    Keys, LoomworkManagerReloadKey,
    testing::Values(ReloadKeyCase{"ShiftR", true, {Engine::Key::LeftShift, Engine::Key::R}, true},
                    ReloadKeyCase{"ROnly", true, {Engine::Key::R}, false},
                    ReloadKeyCase{"RightShiftR", true, {Engine::Key::RightShift, Engine::Key::R}, false},
                    ReloadKeyCase{"ShiftOnly", true, {Engine::Key::LeftShift}, false},
                    ReloadKeyCase{"NoDebugControl", false, {Engine::Key::LeftShift, Engine::Key::R}, false}),
    [](const testing::TestParamInfo<ReloadKeyCase>& param) { return std::string(param.param.name); });

TEST_F(LoomworkManagerTest, DebugReloadWithoutASceneLoaderWarnsAndFiresNothing)
{
    scenes->Add("NoLoader",
                [](Engine::Scene& scene) { scene.CreateObject("Loomwork").AddComponent<LoomworkManager>(); });
    LoadNow("NoLoader");
    BusJournal listener(journal);
    listener.Listen();
    PressKeys({Engine::Key::LeftShift, Engine::Key::R});
    // A bare manager brings no scene loader with it, so the reload is refused with a warning, and
    // the action must not claim a reload that did not happen.
    EXPECT_TRUE(log->Contains("The debug reload refused: no SceneLoader was set up", Engine::LogLevel::Warning));
    EXPECT_TRUE(Matching(journal, "ReloadCurrentScene").empty());
}

TEST_F(LoomworkManagerTest, PrivacyPolicyOpensTheSettingsAddress)
{
    std::vector<std::string> opened;
    // The opener collects the addresses it is given, so the test can compare them; returning true
    // reports the link as opened.
    runtime->App().SetLinkOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    LoadNow("Splash");
    Manager()->OpenPrivacyPolicy();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/kestrune/privacy-policy"}));
}

TEST_F(LoomworkManagerTest, MissingSettingsAreReportedAtSetupAndAtEveryReadAndOpenNothing)
{
    const std::string missing =
        "Settings Not found in resources folder!, please insure you have the Loomwork "
        "settings in the resources folder";
    // An empty folder becomes the asset root, so the settings cannot be found there. This has to
    // happen before the load, because setup already looks for them.
    std::filesystem::create_directories(dataDir / "assets");
    runtime->Service<Engine::AssetDatabase>().SetRoot((dataDir / "assets").string());
    std::vector<std::string> opened;
    runtime->App().SetLinkOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    LoadNow("Splash");
    EXPECT_EQ(log->Count(missing), 1u);
    // Setup went on regardless.
    EXPECT_EQ(Matching(journal, ".Setup").size(), 4u);

    EXPECT_EQ(Manager()->Settings(), nullptr);
    Manager()->OpenPrivacyPolicy();
    // One report from setup, one from the Settings() call above and one from OpenPrivacyPolicy,
    // which reads the settings again: 1 + 1 + 1 = 3.
    EXPECT_EQ(log->Count(missing), 3u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(LoomworkManagerTest, WithoutAManagerTheBusesWorkAndTheSwitchesReadFalse)
{
    // The Game scene is loaded directly here, without passing through the splash scene that brings
    // the manager.
    LoadNow("Game");
    BusJournal listener(journal);
    listener.Listen();
    GameActionEvent::Trigger(Loomwork::Core::GameAction::StartGame);
    EXPECT_EQ(journal, (std::vector<std::string>{"Action:StartGame"}));
    EXPECT_FALSE(LoomworkManager::DebugMode());
    EXPECT_FALSE(LoomworkManager::DebugControl());
    // With debug mode reading false, the trigger above reached its listener but wrote no line.
    EXPECT_FALSE(log->Contains("Action =>"));
}
