/*
 * Checks how level progress moves through two stored counters, per-level star records and a level
 * picked out of turn, and which level the analytics lines name. Options and stored values a test
 * needs at start-up are set before LoadNow, because the manager takes them in during that load;
 * the test then drives Levels() through opening, winning, losing or ending. Results are read back
 * from the manager, from the save and preference stores, and from the captured log. Stars reach
 * the preferences at the win itself, while the counters reach the saves only through Save.
 */
#include "core/analytics/AnalyticsManager.h"
#include "tests/core/FrameworkFixture.h"

using namespace CoreTesting;
using Loomwork::Modules::LevelsSystem::LevelData;
using Loomwork::Modules::LevelsSystem::LevelsManager;

class LevelsManagerTest : public FrameworkTest
{
protected:
    // Stores the two counters as an earlier run would have saved them.
    void SaveCounters(int level, int continuous)
    {
        // Nothing is clamped here, so a test can store values such as 0 or -5 and see what the
        // manager makes of them. It has to run before LoadNow to have an effect on that run.
        Stores().Saves().Save(LevelsManager::CurrentLevelKey, level);
        Stores().Saves().Save(LevelsManager::CurrentContinuesLevelKey, continuous);
    }
    int Stars(const std::string& levelName)
    {
        // The fallback of -100 is neither a star count nor the -1 sentinel used below, so an
        // absent key can't pass a comparison by chance.
        return Stores().Preferences().GetInt("Stars" + levelName, -100);
    }
};

TEST_F(LevelsManagerTest, FirstRunStartsAtLevelOne)
{
    LoadNow("Splash");
    // A fatal check, because the lines after it dereference the pointer.
    ASSERT_NE(Levels(), nullptr);
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 1);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 1);
    EXPECT_EQ(Levels()->GetAllLevels().size(), 100u);
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 1");
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelIndex(), 1);
    // The list counts from 0 and the level names from 1, so index 6 holds "Level 7". The key is
    // "Stars" plus the name, the same form that Stars() builds.
    EXPECT_EQ(Levels()->GetAllLevels()[6]->StarsKey(), "StarsLevel 7");
}

// One win, from the stored counters to the counters expected after it. The level counter is a
// place in the list and wraps to 1 after the last level; the continuous counter goes on past the
// list's length, so from 3 and 9 with three levels a win leads to 1 and 10.
struct WinCase
{
    // Becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int levelsCount;
    int savedLevel, savedContinuous;
    const char* wonLevel;
    int levelAfter, continuousAfter;
};

class LevelsManagerWin : public LevelsManagerTest, public testing::WithParamInterface<WinCase>
{
};

TEST_P(LevelsManagerWin, AdvancesBothCountersAndWrapsAfterTheLastLevel)
{
    const WinCase& c = GetParam();
    options.levelsCount = c.levelsCount;
    SaveCounters(c.savedLevel, c.savedContinuous);
    LoadNow("Splash");
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), c.wonLevel);
    // Called without a star count, which records one star, as the next check expects.
    Levels()->WinCurrentLevel();
    // The star goes to the level that was current before the win, not to the one the counter has
    // moved on to.
    EXPECT_EQ(Stars(c.wonLevel), 1);
    EXPECT_EQ(Levels()->CurrentLevelIndex(), c.levelAfter);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), c.continuousAfter);
    EXPECT_TRUE(log->Contains(std::string("Win Level ") + c.wonLevel, Engine::LogLevel::Info));
}

// In "BeyondTheCount" a stored 7 with three levels plays Level 3 and wraps to 1, but the
// continuous counter is not cut to the list and goes from 7 to 8. In "BelowOne" both 0 and -4 read
// as 1, so one win brings each counter to 2.
INSTANTIATE_TEST_SUITE_P(
    Counters, LevelsManagerWin,
    testing::Values(WinCase{"Middle", 100, 5, 7, "Level 5", 6, 8},
                    WinCase{"Last", 100, 100, 100, "Level 100", 1, 101},
                    WinCase{"LastOfThree", 3, 3, 9, "Level 3", 1, 10},
                    // A stored level beyond the count (levels were removed) plays the last one, then wraps.
                    WinCase{"BeyondTheCount", 3, 7, 7, "Level 3", 1, 8},
                    // Stored counters below 1 read as 1.
                    WinCase{"BelowOne", 3, 0, -4, "Level 1", 2, 2},
                    // Counters at the largest int stay there.
                    WinCase{"LargestInt", 3, 2, 2147483647, "Level 2", 3, 2147483647}),
    [](const testing::TestParamInfo<WinCase>& param) { return std::string(param.param.name); });

struct StarsCase
{
    const char* name;
    // Stars stored before the load; 0 means that no record exists at all.
    int recorded;
    int won;
    int after;
    // Whether the win is expected to write the store, as opposed to only leaving the level's own
    // value right.
    bool written;
};

class LevelsManagerStars : public LevelsManagerTest, public testing::WithParamInterface<StarsCase>
{
};

TEST_P(LevelsManagerStars, NeverGoDownAndAreWrittenOnlyWhenTheyGoUp)
{
    const StarsCase& c = GetParam();
    // For 0 the key stays absent instead of being stored as zero, which makes the "FirstWin" row a
    // level never played before.
    if (c.recorded > 0) Stores().Preferences().SetInt("StarsLevel 1", c.recorded);
    LoadNow("Splash");
    // The same object is kept across the win, because its stars and its played flag are compared
    // before and after.
    std::shared_ptr<LevelData> level = Levels()->GetCurrentLevel();
    EXPECT_EQ(level->LevelPlayed(), c.recorded > 0);
    // A sentinel behind the level's back shows whether the win wrote the store.
    Stores().Preferences().SetInt("StarsLevel 1", -1);
    // Called on the level itself rather than through the manager, so only the star rule is at
    // work. With 3 recorded and 1 won, the level keeps 3 and the store keeps the sentinel; with 1
    // recorded and 3 won, both end at 3.
    level->WinLevel(c.won);
    EXPECT_EQ(level->LevelStars(), c.after);
    EXPECT_EQ(Stars("Level 1"), c.written ? c.after : -1);
    EXPECT_EQ(level->LevelPlayed(), c.recorded > 0); // fixed when the object was built
}

// The "Equal" row pins the comparison as strict: winning 2 stars over a recorded 2 writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Stars, LevelsManagerStars,
    testing::Values(StarsCase{"FirstWin", 0, 1, 1, true}, StarsCase{"Better", 1, 3, 3, true},
                    StarsCase{"Worse", 3, 1, 3, false}, StarsCase{"Equal", 2, 2, 2, false}),
    [](const testing::TestParamInfo<StarsCase>& param) { return std::string(param.param.name); });

TEST_F(LevelsManagerTest, StarsOfAWonLevelAreReadBackByTheNextRun)
{
    UseDataFolder();
    LoadNow("Splash");
    // No Save call follows, yet the next run finds the 2 stars: a star record does not wait for
    // the counters to be saved.
    Levels()->WinCurrentLevel(2);
    Restart();
    LoadNow("Splash");
    EXPECT_EQ(Levels()->GetAllLevels()[0]->LevelStars(), 2);
    EXPECT_TRUE(Levels()->GetAllLevels()[0]->LevelPlayed());
    EXPECT_FALSE(Levels()->GetAllLevels()[1]->LevelPlayed());
}

TEST_F(LevelsManagerTest, AWonPickedLevelRecordsItsStarsButKeepsTheProgress)
{
    // Two different values, so a mix-up of the counters would show in the checks after the win.
    SaveCounters(12, 30);
    LoadNow("Splash");
    const std::shared_ptr<LevelData> picked = Levels()->GetAllLevels()[4];
    Levels()->OpenCustomLevel(picked);
    EXPECT_TRUE(Levels()->HasCustomLevelToOpen());
    // Compares pointers: while a pick is pending, the current level is the very object that was
    // picked, not an equal one built from the counter.
    EXPECT_EQ(Levels()->GetCurrentLevel(), picked);
    // Lets the load that OpenCustomLevel requested finish, so that the scene it began is on
    // record.
    StepUntilIdle();
    EXPECT_EQ(scenes->begun.back(), "Game"); // one-scene mode

    Levels()->StartCurrentLevel();
    EXPECT_TRUE(log->Contains("Start Level Level 5"));
    Levels()->WinCurrentLevel();
    EXPECT_EQ(picked->LevelStars(), 1);
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 12);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 30);
    // The win used up the pick, so the current level comes from the untouched counter again.
    EXPECT_FALSE(Levels()->HasCustomLevelToOpen());
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 12");
}

TEST_F(LevelsManagerTest, PickingTheCurrentLevelPlaysOnNormally)
{
    SaveCounters(3, 3);
    LoadNow("Splash");
    // Index 2 is "Level 3", which is already current. It isn't kept as a pick, so the win counts
    // as progress and moves the counter from 3 to 4.
    Levels()->OpenCustomLevel(Levels()->GetAllLevels()[2]);
    EXPECT_FALSE(Levels()->HasCustomLevelToOpen());
    Levels()->WinCurrentLevel();
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 4);
}

// Loss and restart both drop a picked level, so the next load plays the regular current level.
class LevelsManagerPickedLevelEnds : public LevelsManagerTest, public testing::WithParamInterface<bool>
{
};

TEST_P(LevelsManagerPickedLevelEnds, ByLossOrRestart)
{
    SaveCounters(8, 8);
    LoadNow("Splash");
    Levels()->OpenCustomLevel(Levels()->GetAllLevels()[1]);
    // True ends the picked level by a loss, false by the restart path.
    if (GetParam())
        Levels()->LoseCurrentLevel();
    else
        Levels()->EndCurrentLevel();
    // The log line names the picked Level 2, although by the next check the pick is gone and Level
    // 8 is current.
    EXPECT_TRUE(log->Contains(GetParam() ? "Lose Level Level 2" : "End Level Level 2"));
    EXPECT_FALSE(Levels()->HasCustomLevelToOpen());
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 8");
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 8);
}

INSTANTIATE_TEST_SUITE_P(Ends, LevelsManagerPickedLevelEnds, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Lose" : "Restart"; });

TEST_F(LevelsManagerTest, OneScenePerLevelOpensTheLevelsOwnScene)
{
    // With one scene per level, the scene opened carries the level's name; in one-scene mode a
    // picked level opens "Game" instead.
    options.useOneScene = false;
    SaveCounters(2, 2);
    LoadNow("Splash");
    Levels()->OpenCurrentLevel();
    StepUntilIdle();
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Level 2");
    Levels()->OpenCustomLevel(Levels()->GetAllLevels()[2]);
    StepUntilIdle();
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Level 3");
}

TEST_F(LevelsManagerTest, EndlessModeCountsWithoutALevelListOrStars)
{
    options.endless = true;
    SaveCounters(41, 41);
    LoadNow("Splash");
    EXPECT_TRUE(Levels()->GetAllLevels().empty());
    // There is no list to look in, so the level is named after the counter alone: 41 gives "Level
    // 41".
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 41");
    // Built by hand because endless mode has no list to pick from. The manager doesn't take it up
    // as a pick.
    Levels()->OpenCustomLevel(std::make_shared<LevelData>("Level 2", 2));
    EXPECT_FALSE(Levels()->HasCustomLevelToOpen());
    // Three stars are passed on purpose: the counters move, but the checks below find neither a
    // star key nor a win line in the log.
    Levels()->WinCurrentLevel(3);
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 42);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 42);
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 42");
    EXPECT_FALSE(Stores().Preferences().HasKey("StarsLevel 41"));
    EXPECT_FALSE(log->Contains("Win Level"));
}

// The parameter switches endless mode on or off.
class LevelsManagerStoredBelowOne : public LevelsManagerTest, public testing::WithParamInterface<bool>
{
};

// In every level mode a stored counter below 1 reads as 1, with one warning naming its key.
TEST_P(LevelsManagerStoredBelowOne, ReadsAsOneWithOneWarningEach)
{
    options.endless = GetParam();
    // One value far below the limit and 0, the nearest one below it.
    SaveCounters(-5, 0);
    LoadNow("Splash");
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 1);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 1);
    EXPECT_EQ(Levels()->GetCurrentLevel()->LevelName(), "Level 1");
    EXPECT_EQ(log->Count("LevelsManager: the stored CurrentLevelKey -5 is below 1; using 1"), 1u);
    EXPECT_EQ(log->Count("LevelsManager: the stored CurrentContinuesLevelKey 0 is below 1; using 1"), 1u);
    // Counting the bare prefix proves that the two warnings above are the only lines the log holds
    // under it.
    EXPECT_EQ(log->Count("LevelsManager:"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Endless, LevelsManagerStoredBelowOne, testing::Bool());

TEST_F(LevelsManagerTest, EndlessCountersStopAtTheLargestInt)
{
    options.endless = true;
    // One more would overflow a 32-bit signed int, which is undefined behaviour in C++, so both
    // counters have to stop here instead of wrapping or turning negative.
    SaveCounters(2147483647, 2147483647);
    LoadNow("Splash");
    Levels()->WinCurrentLevel();
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 2147483647);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 2147483647);
}

TEST_F(LevelsManagerTest, SaveWritesBothCountersEvenWhenUnchanged)
{
    UseDataFolder();
    LoadNow("Splash");
    // Loading alone writes nothing; the starting value of 1 exists only in memory until Save.
    EXPECT_FALSE(Stores().Saves().HasKey(LevelsManager::CurrentLevelKey));
    Levels()->Save();
    // The fallback of 0 differs from the expected 1, so a missing key would fail the check.
    EXPECT_EQ(Stores().Saves().Load(LevelsManager::CurrentLevelKey, 0), 1);
    EXPECT_EQ(Stores().Saves().Load(LevelsManager::CurrentContinuesLevelKey, 0), 1);

    // Moves the counters on in memory only; the run after Restart finds the 1 written by the
    // earlier Save.
    Levels()->WinCurrentLevel();
    Restart();
    LoadNow("Splash");
    // The win was never saved: counters reach the store only through Save.
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 1);
}

TEST_F(LevelsManagerTest, RefusedInputsWarnInsteadOfFailing)
{
    options.levelsCount = 0;
    LoadNow("Splash");
    EXPECT_TRUE(log->Contains("levelsCount is 0", Engine::LogLevel::Warning));
    ASSERT_EQ(Levels()->GetAllLevels().size(), 1u);
    // The list falls back to a single level, so a win wraps onto the same one: the level counter
    // stays 1 while the continuous counter goes to 2.
    Levels()->WinCurrentLevel();
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 1);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 2);

    Levels()->OpenCustomLevel(nullptr);
    EXPECT_TRUE(log->Contains("OpenCustomLevel was given no level", Engine::LogLevel::Warning));
    // A null pick only warns; no scene load starts.
    EXPECT_FALSE(Loader()->IsLoading());
}

class AnalyticsManagerTest : public FrameworkTest, public testing::WithParamInterface<bool>
{
};

TEST_P(AnalyticsManagerTest, TracksTheLevelCapturedWhenPlayStarted)
{
    using Loomwork::Core::GameState;
    using Loomwork::Core::GameStateEvent;
    // Has to be set before LoadNow, during which the hook runs on the framework's root object. The
    // lambda captures nothing, which works because GetParam is a static member.
    extendFramework = [](Engine::SceneObject& root)
    {
        root.Find("Analytics")
            ->GetComponent<Loomwork::Modules::AnalyticsSystem::AnalyticsManager>()
            ->debugMode = GetParam();
    };
    LoadNow("Splash");
    GameStateEvent::Trigger(GameState::PreGame);
    GameStateEvent::Trigger(GameState::InGame);
    // The win moves the current level to 2 before the Win state is triggered. The Win line must
    // still say Level 1, the level captured at InGame; the second InGame captures Level 2 for the
    // Lose line.
    Levels()->WinCurrentLevel();
    GameStateEvent::Trigger(GameState::Win);
    GameStateEvent::Trigger(GameState::InGame);
    GameStateEvent::Trigger(GameState::Lose);

    const bool on = GetParam();
    EXPECT_EQ(log->Count("Track <color=White>Start</color> Game Progression Level 1"), on ? 1u : 0u);
    EXPECT_EQ(log->Count("Track <color=White>Win</color> Game Progression Level 1"), on ? 1u : 0u);
    EXPECT_EQ(log->Count("Track <color=White>Start</color> Game Progression Level 2"), on ? 1u : 0u);
    EXPECT_EQ(log->Count("Track <color=White>Lose</color> Game Progression Level 2"), on ? 1u : 0u);
    // Four in all: two starts, one win and one loss. PreGame adds no line, and with debug mode off
    // there is none.
    EXPECT_EQ(log->Count("Track <color=White>"), on ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(DebugMode, AnalyticsManagerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param)
                         { return std::string(param.param ? "On" : "Off"); });
