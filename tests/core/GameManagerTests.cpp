/*
 * Tests GameManager's states, pausing, focus handling, debug keys and reloading, mostly together
 * with the framework's services. A typical test loads "Splash" to create the services, starts the
 * bus listener, then loads "Arena", whose builder creates the manager, and compares the bus lines
 * journalled since the last clear. The fixture's flags are read while Arena is built, so they have
 * to be set before StartArena. Reloading the scene makes a new manager, so Game() must be asked
 * again afterwards. Transitions, focus and keys are tables of cases, each run in a fresh fixture.
 */
#include "core/GameManager.h"
#include "engine/app/Application.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/core/FrameworkFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace CoreTesting;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;

namespace
{
// A game's own manager: counts the virtual calls the debug keys make.
class CountingGameManager : public GameManager
{
public:
    int starts = 0;
    void StartGame() override
    {
        // Counted before the base call, so a start that the base refuses counts as well.
        ++starts;
        GameManager::StartGame();
    }
};

// Leaves out lines of other kinds, such as "Log:", and keeps the order, so expectations can list
// the bus events alone.
std::vector<std::string> Buses(const std::vector<std::string>& journal)
{
    std::vector<std::string> out;
    for (const std::string& line : journal)
        if (line.starts_with("Action:") || line.starts_with("State:")) out.push_back(line);
    return out;
}
} // namespace

class GameManagerTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // In time although the runtime exists already: the option is read when Splash is built.
        options.withModules = true;
        // Has to follow the base SetUp, which creates the scene source. The lambda reads the
        // fixture's flags when it runs, so a test can still change them, and each reload reads
        // them again.
        scenes->Add("Arena",
                    [this](Engine::Scene& scene)
                    {
                        Engine::SceneObject& object = scene.CreateObject("GameManager");
                        if (counting)
                            object.AddComponent<CountingGameManager>();
                        else
                            object.AddComponent<GameManager>();
                        // Looking up the base type finds the counting subclass too, so both kinds
                        // get their flags here.
                        object.GetComponent<GameManager>()->autoPauseOnLoseFocus = autoPause;
                        object.GetComponent<GameManager>()->generateRandomColorPalette = nextPalette;
                    });
    }

    // The framework, then the game scene, as the splash screen would bring it.
    void StartArena()
    {
        LoadNow("Splash");
        // Listening starts after Splash, which keeps the framework's own start-up events out of
        // the journal.
        listener.Listen();
        runtime->Scenes().LoadSceneAsync("Arena");
        // The async load needs frames to finish; the assertion below fails if four are not enough.
        // It returns from this helper only, not from the test that called it.
        Step(4);
        ASSERT_NE(Game(), nullptr);
    }
    GameManager* Game() const { return GameManager::Instance(); }
    std::size_t Plays(const std::string& clip)
    {
        // Counts what the silent backend was asked to play, so no sound device is involved.
        return runtime->Service<Engine::AudioSystem>().Silent()->CountPlays(clip);
    }
    int Palette() const
    {
        return Loomwork::Modules::ColorSystem::ColorManager::Instance()->CurrentPaletteIndex();
    }

    // The journal is a base class member, so it is built before this listener, which keeps a
    // reference to it, and destroyed after it.
    BusJournal listener{journal};
    bool counting = false;
    bool autoPause = true;
    bool nextPalette = true;
};

TEST_F(GameManagerTest, CreationResetsScoresAndGameAmountsThenEntersPreGame)
{
    LoadNow("Splash");
    listener.Listen();
    modules->money->Add(5);
    modules->mainScore->Add(3);
    runtime->Scenes().LoadSceneAsync("Arena");
    Step(4);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->CurrentState(), GameState::PreGame);
    EXPECT_FALSE(Game()->IsPaused());
    // The wallet starts with 10 and gains 5: a new game clears the amount earned in a game but
    // leaves the total at 15.
    EXPECT_EQ(modules->money->CurrentGameAmount(), 0);
    EXPECT_EQ(modules->money->CurrentAmount(), 15);
    EXPECT_EQ(modules->mainScore->CurrentScore(), 0);
    // The state changes before SceneLoaded is announced, and None is the old state because SetUp
    // reset the bus.
    EXPECT_EQ(Buses(journal), (std::vector<std::string>{"State:PreGame<-None", "Action:SceneLoaded"}));
}

// One row of the state table: the operations run in order from PreGame, then the final state, the
// exact bus lines and the warning are compared. A null warning means that none may be logged.
struct TransitionCase
{
    const char* name;
    std::vector<std::string> operations;
    GameState state;
    std::vector<std::string> announced;
    const char* warning;
};

class GameManagerTransitions : public GameManagerTest, public testing::WithParamInterface<TransitionCase>
{
};

TEST_P(GameManagerTransitions, FollowTheStateTableAndRefuseTheRest)
{
    const TransitionCase& c = GetParam();
    StartArena();
    // Drops the lines of the manager's creation, so rows list only what their operations announce.
    journal.clear();
    for (const std::string& op : c.operations)
    {
        // A name other than these three matches nothing and is skipped without an error, so new
        // operations need a line here.
        if (op == "Start") Game()->StartGame();
        if (op == "Win") Game()->WinGame();
        if (op == "Lose") Game()->Lose();
    }
    EXPECT_EQ(Game()->CurrentState(), c.state);
    EXPECT_EQ(Buses(journal), c.announced);
    std::size_t warnings = 0;
    // Counts over the whole capture, so a warning logged during set-up would fail the row too.
    for (const auto& line : log->Lines())
        warnings += line.level == Engine::LogLevel::Warning;
    EXPECT_EQ(warnings, c.warning ? 1u : 0u);
    if (c.warning)
    {
        EXPECT_TRUE(log->Contains(c.warning, Engine::LogLevel::Warning));
    }
}

// Looked for in the log, so these have to change along with the manager's messages. Start is
// accepted from PreGame, Win and Lose from InGame.
const char* const CantStart = "Can't Start, the game has already been started || Lost || Won";
const char* const CantWin = "Can't Win, the game hasn't started yet || Lost";
const char* const CantLose = "Can't Lose, the game hasn't started yet || Won";

// In "LoseAfterWin", Start leads to InGame, Win leads to Win, and Lose is refused: the state stays
// Win, four lines are announced and one warning is logged. The state line comes before its action
// line in each accepted step. GoogleTest builds test names from the row names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, GameManagerTransitions,
    testing::Values(
        TransitionCase{
            "Start", {"Start"}, GameState::InGame, {"State:InGame<-PreGame", "Action:StartGame"}, nullptr},
        TransitionCase{"StartTwice",
                       {"Start", "Start"},
                       GameState::InGame,
                       {"State:InGame<-PreGame", "Action:StartGame"},
                       CantStart},
        TransitionCase{"WinBeforeStart", {"Win"}, GameState::PreGame, {}, CantWin},
        TransitionCase{"LoseBeforeStart", {"Lose"}, GameState::PreGame, {}, CantLose},
        TransitionCase{"Win",
                       {"Start", "Win"},
                       GameState::Win,
                       {"State:InGame<-PreGame", "Action:StartGame", "State:Win<-InGame", "Action:WinGame"},
                       nullptr},
        TransitionCase{"LoseAfterWin",
                       {"Start", "Win", "Lose"},
                       GameState::Win,
                       {"State:InGame<-PreGame", "Action:StartGame", "State:Win<-InGame", "Action:WinGame"},
                       CantLose},
        TransitionCase{"WinAfterLose",
                       {"Start", "Lose", "Win"},
                       GameState::Lose,
                       {"State:InGame<-PreGame", "Action:StartGame", "State:Lose<-InGame", "Action:LoseGame"},
                       CantWin},
        TransitionCase{"StartAfterLose",
                       {"Start", "Lose", "Start"},
                       GameState::Lose,
                       {"State:InGame<-PreGame", "Action:StartGame", "State:Lose<-InGame", "Action:LoseGame"},
                       CantStart}),
    [](const testing::TestParamInfo<TransitionCase>& param) { return std::string(param.param.name); });

TEST_F(GameManagerTest, WinningRecordsTheLevelPlaysTheSoundAndMovesToTheNextPalette)
{
    StartArena();
    modules->money->Add(4);
    Game()->StartGame();
    // The 4 added before the start no longer count towards this game.
    EXPECT_EQ(modules->money->CurrentGameAmount(), 0);
    // The level's name is itself "Level 1", hence the repeated word.
    EXPECT_TRUE(log->Contains("Start Level Level 1"));
    Game()->WinGame();
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 2);
    EXPECT_EQ(Stores().Preferences().GetInt("StarsLevel 1", 0), 1);
    // Asks for the clip path and for the sound's name, so the sum is 1 whichever of them the play
    // was recorded under.
    EXPECT_EQ(Plays("sounds/Win.wav") + Plays("Win"), 1u);
    EXPECT_EQ(Palette(), 1);
}

TEST_F(GameManagerTest, WinningKeepsThePaletteWhenAsked)
{
    nextPalette = false;
    StartArena();
    Game()->StartGame();
    Game()->WinGame();
    EXPECT_EQ(Palette(), 0);
}

TEST_F(GameManagerTest, LosingRecordsTheLossAndPlaysTheSound)
{
    StartArena();
    Game()->StartGame();
    Game()->Lose();
    EXPECT_TRUE(log->Contains("Lose Level Level 1"));
    // A loss leaves the index at 1, so the same level is played again; a win moves it to 2.
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 1);
    EXPECT_EQ(Plays("sounds/Lose.wav") + Plays("Lose"), 1u);
    EXPECT_EQ(Plays("sounds/Win.wav") + Plays("Win"), 0u);
}

TEST_F(GameManagerTest, PauseFiresOnlyOnChangeAndFreezesScaledTime)
{
    StartArena();
    journal.clear();
    // Of the four calls, this one and the second Pause change nothing and must stay silent, which
    // leaves one Pause and one UnPause in the journal.
    Game()->UnPause();
    Game()->Pause();
    Game()->Pause();
    EXPECT_TRUE(Game()->IsPaused());
    EXPECT_EQ(runtime->Clock().TimeScale(), 0.0f);
    EXPECT_EQ(Game()->CurrentState(), GameState::PreGame);
    Game()->UnPause();
    EXPECT_EQ(runtime->Clock().TimeScale(), 1.0f);
    EXPECT_EQ(Buses(journal), (std::vector<std::string>{"Action:Pause", "Action:UnPause"}));
}

// The number in starts is a stage, not a count of calls: 2 runs StartGame and then WinGame, since
// a win is refused before the start.
struct FocusCase
{
    const char* name;
    int starts; // 0: PreGame, 1: InGame, 2: won
    bool autoPause;
    bool pauses;
};

class GameManagerFocus : public GameManagerTest, public testing::WithParamInterface<FocusCase>
{
};

TEST_P(GameManagerFocus, LosingFocusPausesOnlyDuringPlay)
{
    const FocusCase& c = GetParam();
    autoPause = c.autoPause;
    StartArena();
    if (c.starts >= 1) Game()->StartGame();
    if (c.starts >= 2) Game()->WinGame();
    journal.clear();
    runtime->App().SetFocus(false);
    EXPECT_EQ(Game()->IsPaused(), c.pauses);
    EXPECT_EQ(runtime->Clock().TimeScale(), c.pauses ? 0.0f : 1.0f);
    // Counted instead of compared as a list, which leaves the order of Pause, LostFocus and Save
    // open.
    const auto announced = Buses(journal);
    EXPECT_EQ(std::count(announced.begin(), announced.end(), "Action:Pause"), c.pauses ? 1 : 0);
    // The framework's own focus handling runs as well.
    EXPECT_EQ(std::count(announced.begin(), announced.end(), "Action:LostFocus"), 1);
    EXPECT_EQ(std::count(announced.begin(), announced.end(), "Action:Save"), 1);

    journal.clear();
    runtime->App().SetFocus(true);
    EXPECT_EQ(Game()->IsPaused(), c.pauses); // regaining focus never resumes
    // The exact list also shows that no UnPause is sent when focus returns.
    EXPECT_EQ(Buses(journal), (std::vector<std::string>{"Action:RegainFocus"}));
}

// "PreGame" and "Won" keep auto-pause on, so there the state alone prevents the pause;
// "InGameNoAutoPause" tests the switch by itself.
INSTANTIATE_TEST_SUITE_P(
    Focus, GameManagerFocus,
    testing::Values(FocusCase{"PreGame", 0, true, false}, FocusCase{"InGame", 1, true, true},
                    FocusCase{"InGameNoAutoPause", 1, false, false}, FocusCase{"Won", 2, true, false}),
    [](const testing::TestParamInfo<FocusCase>& param) { return std::string(param.param.name); });

struct DebugKeyCase
{
    const char* name;
    bool debugControl;
    bool startFirst;
    std::vector<Engine::Key> keys;
    GameState state;
};

class GameManagerDebugKeys : public GameManagerTest, public testing::WithParamInterface<DebugKeyCase>
{
};

TEST_P(GameManagerDebugKeys, ActOnTheFirstMatchWithLeftShiftHeld)
{
    const DebugKeyCase& c = GetParam();
    // Set before StartArena, because the framework's manager copies it when Splash is built.
    options.debugControl = c.debugControl;
    counting = true;
    StartArena();
    if (c.startFirst) Game()->StartGame();
    PressKeys(c.keys);
    // Runs the frame that handles the key releases, so a late reaction to the chord would still
    // show in the state.
    Step();
    EXPECT_EQ(Game()->CurrentState(), c.state);
}

using K = Engine::Key;
// "ShiftSAndWTogether" ends InGame: S starts the game, and W, which could win it from there, must
// not act as well. "ShiftWBeforeStart" stays in PreGame because a win is refused there.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameManagerDebugKeys,
    testing::Values(DebugKeyCase{"ShiftS", true, false, {K::LeftShift, K::S}, GameState::InGame},
                    DebugKeyCase{
                        "ShiftSAndWTogether", true, false, {K::LeftShift, K::S, K::W}, GameState::InGame},
                    DebugKeyCase{"ShiftW", true, true, {K::LeftShift, K::W}, GameState::Win},
                    DebugKeyCase{"ShiftL", true, true, {K::LeftShift, K::L}, GameState::Lose},
                    DebugKeyCase{"ShiftWBeforeStart", true, false, {K::LeftShift, K::W}, GameState::PreGame},
                    DebugKeyCase{"SWithoutShift", true, false, {K::S}, GameState::PreGame},
                    DebugKeyCase{"RightShiftS", true, false, {K::RightShift, K::S}, GameState::PreGame},
                    DebugKeyCase{"NoDebugControl", false, false, {K::LeftShift, K::S}, GameState::PreGame}),
    [](const testing::TestParamInfo<DebugKeyCase>& param) { return std::string(param.param.name); });

TEST_F(GameManagerTest, DebugKeysGoThroughTheGamesOwnOperations)
{
    counting = true;
    StartArena();
    PressKeys({K::LeftShift, K::S});
    // The counter rises only if the keys call StartGame virtually and so reach the override.
    auto* game = dynamic_cast<CountingGameManager*>(Game());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->starts, 1);
}

TEST_F(GameManagerTest, RestartEndsTheLevelLiftsThePauseAndReloadsIntoPreGame)
{
    StartArena();
    Game()->StartGame();
    Game()->Pause();
    // Kept just to compare addresses; the reload destroys this manager, so it must not be used
    // afterwards.
    GameManager* before = Game();
    journal.clear();
    Game()->RestartGame();
    EXPECT_TRUE(log->Contains("End Level Level 1"));
    EXPECT_EQ(runtime->Clock().TimeScale(), 1.0f);
    EXPECT_EQ(Game()->CurrentState(), GameState::InGame); // unchanged until the scene reloads
    StepUntilIdle();
    ASSERT_NE(Game(), nullptr);
    EXPECT_NE(Game(), before);
    EXPECT_EQ(Game()->CurrentState(), GameState::PreGame);
    // RestartGame itself sends UnPause. The PreGame line comes from the new manager and names
    // InGame as the old state, so the last state outlives the manager that set it.
    EXPECT_EQ(Buses(journal),
              (std::vector<std::string>{"Action:UnPause", "State:PreGame<-InGame", "Action:SceneLoaded"}));
}

TEST_F(GameManagerTest, AWinThenRestartPlaysTheNextLevel)
{
    StartArena();
    Game()->StartGame();
    Game()->WinGame();
    Game()->RestartGame();
    StepUntilIdle();
    Game()->StartGame();
    EXPECT_TRUE(log->Contains("Start Level Level 2"));
    // The new manager's first change starts from the Win that the previous one left behind.
    EXPECT_TRUE(
        log->Contains("New State => <color=White>PreGame</Color> Old State => <color=White>Win</Color>"));
}

TEST_F(GameManagerTest, ASceneLeftWhilePausedStartsRunning)
{
    StartArena();
    Game()->StartGame();
    Game()->Pause();
    // Goes past RestartGame and its UnPause, so the pause has to end with the change of scene.
    Loader()->LoadScene("Arena");
    StepUntilIdle();
    ASSERT_NE(Game(), nullptr);
    EXPECT_FALSE(Game()->IsPaused());
    EXPECT_EQ(runtime->Clock().TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, WithoutTheFrameworkEveryMissingServiceIsSkippedWithAWarning)
{
    // Splash is never loaded, so no service exists. The two checked first are already needed while
    // the manager is created, before an operation is called.
    LoadNow("Arena");
    ASSERT_NE(Game(), nullptr);
    for (const char* service : {"ScoreManager", "WalletsManager"})
        EXPECT_TRUE(log->Contains(std::string("no ") + service + " was set up", Engine::LogLevel::Warning));
    Game()->StartGame();
    Game()->Pause();
    Game()->WinGame();
    Game()->RestartGame();
    // Start and win still change the state without services, even while paused, and a restart
    // without a loader leaves the scene and its state as they are.
    EXPECT_EQ(Game()->CurrentState(), GameState::Win);
    for (const char* service :
         {"LevelsManager", "SoundManager", "ColorManager", "LoomworkTimeManager", "SceneLoader"})
        EXPECT_TRUE(log->Contains(std::string("no ") + service + " was set up", Engine::LogLevel::Warning));
}

TEST_F(GameManagerTest, AWarmFrameOfThePlayingFrameworkAllocatesNothing)
{
    StartArena();
    Game()->StartGame();
    // Ten frames let one-time allocations, such as buffers growing to size, happen before counting
    // starts.
    Step(10);
    const std::size_t before = Testing::AllocationCount();
    Step(100);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}
