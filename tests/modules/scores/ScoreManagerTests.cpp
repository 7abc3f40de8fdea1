/*
 * Exercises a score manager over two score assets: look-up by identifier, reset, saving and the
 * handling of empty entries. A test adds the manager to the run's scene with AddManager, arranges
 * whatever must exist before set-up, calls Setup, then reads the outcome from the assets, the save
 * store or a journal of events. The fixture's store stays in memory, while the persistence test
 * opens three runs in turn over one temporary folder.
 */
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/scores/ScoreManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <gtest/gtest.h>

using Loomwork::Modules::ScoreSystem::ScoreData;
using Loomwork::Modules::ScoreSystem::ScoreManager;
using ModulesTest::Journal;

namespace
{
// Kills starts at 1 so that a reset to the start amount can be told from a reset to zero.
struct ScoreAssets
{
    ScoreAssets()
    {
        main.scoreID = "Main";
        kills.scoreID = "Kills";
        kills.startAmount = 1;
    }
    ScoreData main;
    ScoreData kills;
};

// Leaves Setup to the caller, so a test can store values or clear `mainScore` first. The manager
// points at the caller's assets, so the tests change and read the same objects it works on.
ScoreManager& AddManager(ModulesTest::GameRun& run, ScoreAssets& assets, std::vector<ScoreData*> listed)
{
    auto& manager = run.scene.CreateObject("Scores").AddComponent<ScoreManager>();
    manager.mainScore = &assets.main;
    manager.scores = std::move(listed);
    return manager;
}

class ScoreManagerTest : public testing::Test
{
protected:
    ModulesTest::GameRun run;
    ScoreAssets assets;
};
} // namespace

TEST_F(ScoreManagerTest, SetupFindsListedScoresAndLoadsTheMainScoresBest)
{
    // Stored ahead of Setup, which is when the bests are read. The key is `BestScoreKey` followed
    // by the score's identifier.
    run.Saves().Save("BestScoreKeyMain", 40);
    run.Saves().Save("BestScoreKeyKills", 6);
    ScoreManager& manager = AddManager(run, assets, {&assets.kills});
    manager.Setup(ModulesTest::Manager());

    EXPECT_EQ(ScoreManager::Instance(), &manager);
    EXPECT_EQ(manager.MainScore(), &assets.main);
    EXPECT_EQ(assets.main.BestScore(), 40);
    ScoreData* found = nullptr;
    ASSERT_TRUE(manager.TryGetScoreData("Kills", found));
    EXPECT_EQ(found, &assets.kills);
    EXPECT_EQ(found->BestScore(), 6);
    EXPECT_EQ(found->CurrentScore(), 1);
    // Only the `scores` array is in the look-up.
    EXPECT_FALSE(manager.TryGetScoreData("Main", found));
    // The failed look-up overwrites the pointer left by the earlier hit.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(manager.GetAllScores(), (std::vector<ScoreData*>{&assets.kills}));
}

TEST_F(ScoreManagerTest, FirstScoreWithAnIdentifierKeepsTheSlot)
{
    ScoreData twin;
    twin.scoreID = "Kills";
    ScoreManager& manager = AddManager(run, assets, {&assets.kills, &twin});
    manager.Setup(ModulesTest::Manager());
    ScoreData* found = nullptr;
    ASSERT_TRUE(manager.TryGetScoreData("Kills", found));
    EXPECT_EQ(found, &assets.kills);
}

TEST_F(ScoreManagerTest, ResetAllScoresVisitsMainFirstAndAListedMainTwice)
{
    ScoreManager& manager = AddManager(run, assets, {&assets.kills, &assets.main});
    manager.Setup(ModulesTest::Manager());
    // Changed before the recorders subscribe, so the journal holds only the events of the reset.
    assets.main.Add(9);
    assets.kills.Add(2);
    Journal journal;
    auto current = [](ScoreData::ScoreModifyData d) { return std::to_string(d.CurrentScore); };
    ModulesTest::Record(assets.main.OnScoreModified, journal, "main", current);
    ModulesTest::Record(assets.kills.OnScoreModified, journal, "kills", current);
    manager.ResetAllScores();
    // Kills falls from 1 + 2 = 3 back to its start amount. Main is announced again although the
    // first visit already brought it to 0.
    EXPECT_EQ(journal, (Journal{"main 0", "kills 1", "main 0"}));
    EXPECT_EQ(assets.main.BestScore(), 9);
}

TEST_F(ScoreManagerTest, SaveWritesOnlyFlaggedScoresAndClearsTheirFlags)
{
    ScoreManager& manager = AddManager(run, assets, {&assets.main, &assets.kills});
    manager.Setup(ModulesTest::Manager());
    // Lifts Main's best from 0 to 4, which flags it. Kills is never changed, so it gets no key.
    assets.main.Add(4);
    manager.Save();
    EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 4);
    EXPECT_FALSE(run.Saves().HasKey("BestScoreKeyKills"));
    // A value written behind the score's back stays: nothing is flagged any more.
    run.Saves().Save("BestScoreKeyMain", 77);
    manager.Save();
    EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 77);
}

TEST_F(ScoreManagerTest, EmptyEntriesAreWarnedAboutAndSkipped)
{
    Engine::LogCapture log;
    // The null sits at index 1, the number the warning must name.
    ScoreManager& manager = AddManager(run, assets, {&assets.kills, nullptr});
    manager.mainScore = nullptr;
    manager.Setup(ModulesTest::Manager());
    EXPECT_TRUE(log.Contains("scores entry 1 is empty", Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no main score is set", Engine::LogLevel::Warning));
    manager.ResetAllScores();
    manager.Save();
    EXPECT_EQ(assets.kills.CurrentScore(), 1);
}

// A stored best survives a run in which the score never beats it, and the save writes it back.
TEST(ScoresPersistence, BestScoreSurvivesARunThatDoesNotBeatIt)
{
    // Outlives all three runs; each block closes its store at the end, so the next one has to read
    // the file.
    ModulesTest::TempFolder folder;
    {
        ModulesTest::GameRun run(folder.Path());
        ASSERT_TRUE(run.IsPersistent());
        ScoreAssets assets;
        ScoreManager& manager = AddManager(run, assets, {&assets.kills});
        manager.Setup(ModulesTest::Manager());
        assets.main.Add(100);
        manager.Save();
    }
    {
        ModulesTest::GameRun run(folder.Path());
        ScoreAssets assets;
        ScoreManager& manager = AddManager(run, assets, {&assets.kills});
        manager.Setup(ModulesTest::Manager());
        EXPECT_EQ(assets.main.BestScore(), 100);
        EXPECT_EQ(assets.main.CurrentScore(), 0);
        // The new run counts from 0, so 20 stays below the stored 100.
        assets.main.Add(20);
        EXPECT_FALSE(assets.main.HasBestScore());
        manager.Save();
        EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 100);
        EXPECT_FALSE(run.Saves().HasKey("BestScoreKeyKills"));
    }
    {
        ModulesTest::GameRun run(folder.Path());
        EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 100);
    }
}
