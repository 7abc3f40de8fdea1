/*
 * Checks how experience turns into levels, which notices that sends and how the values are stored
 * and restored. The fixture builds an object whose listener writes into a journal, then tests add
 * experience and compare the journal, the getters and the stored preferences. Stored values are
 * found by object name, so two objects with the same name share their progress. The last test
 * works without the fixture, because it needs two separate runtimes on one folder.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "gameplay/level/IObjectLevelListener.h"
#include "gameplay/level/ObjectLevel.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Loomwork::Gameplay;

namespace
{
struct LevelJournal : Engine::Component, IObjectLevelListener
{
    std::vector<std::string>* journal = nullptr;
    void OnLevelChanged(int v) override { journal->push_back("level " + std::to_string(v)); }
    void OnXpChanged(int v) override { journal->push_back("xp " + std::to_string(v)); }
    void OnLevelUp(int v) override { journal->push_back("up " + std::to_string(v)); }
};

class ObjectLevelTest : public testing::Test
{
protected:
    // Declared before the runtime and so destroyed after it: the listeners in the scene hold a raw
    // pointer to this journal.
    std::vector<std::string> journal;
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("S");

    ObjectLevel& Make(const std::string& name, const std::function<void(ObjectLevel&)>& configure = {})
    {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.SetActive(false);
        ObjectLevel& level = o.AddComponent<ObjectLevel>();
        if (configure) configure(level);
        // The journal must be set before activation, because creation already announces the level
        // and the listener does not check for null.
        o.AddComponent<LevelJournal>().journal = &journal;
        o.SetActive(true);
        return level;
    }
    Engine::PreferenceStore& Prefs() { return runtime.Service<Engine::Storage>().Preferences(); }
};
} // namespace

TEST_F(ObjectLevelTest, FirstCreationAnnouncesTheInitialLevelAndStoresIt)
{
    ObjectLevel& level = Make("Hero");
    EXPECT_EQ(level.CurrentLevel(), 1);
    EXPECT_EQ(level.CurrentXp(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"level 1"}));
    // The key ends in the object's name. The fallback of -1 tells a missing entry from a stored
    // level 1; experience, still 0, has no entry yet.
    EXPECT_EQ(Prefs().GetInt("CurrentLevelKeyHero", -1), 1);
    EXPECT_FALSE(Prefs().HasKey("CurrentXpKeyHero"));
}

TEST_F(ObjectLevelTest, SeventyExperiencePassesThreeThresholds)
{
    ObjectLevel& level = Make("Hero");
    journal.clear();
    // The thresholds are 21, 22 and 23, so 70 - 21 - 22 - 23 leaves 4 at level 4, where the next
    // threshold is 24. Each level gained sends its own pair of notices, but experience is
    // announced once, with the final remainder.
    level.AddXp(70);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"level 2", "up 2", "level 3", "up 3", "level 4", "up 4", "xp 4"}));
    EXPECT_EQ(level.CurrentLevel(), 4);
    EXPECT_EQ(level.CurrentXp(), 4);
    EXPECT_EQ(level.MaxXp(), 24);
}

TEST_F(ObjectLevelTest, SmallOrNegativeAmountsOnlyMoveTheExperience)
{
    ObjectLevel& level = Make("Hero");
    journal.clear();
    level.AddXp(5);
    // 5 - 9 = -4: experience may go below 0, and the level does not drop.
    level.AddXp(-9);
    EXPECT_EQ(journal, (std::vector<std::string>{"xp 5", "xp -4"}));
    EXPECT_EQ(level.CurrentLevel(), 1);
}

TEST_F(ObjectLevelTest, ANewCreationOfTheSameNameStartsFromTheStoredValues)
{
    Make("Hero").AddXp(70);
    journal.clear();
    ObjectLevel& again = Make("Hero");
    EXPECT_EQ(again.CurrentLevel(), 4);
    EXPECT_EQ(again.CurrentXp(), 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"level 4", "xp 4"}));
}

TEST_F(ObjectLevelTest, NonPositiveThresholdIsRefusedInsteadOfLoopingForever)
{
    Engine::LogCapture log;
    ObjectLevel& level = Make("Broken",
                              [](ObjectLevel& l)
                              {
                                  // These values make the threshold non-positive. Taking such an
                                  // amount away never brings the experience below it, so the climb
                                  // would have no end; the level stays at 1 and the 10 points are
                                  // kept.
                                  l.initXp = 0;
                                  l.addXpOnLevel = -1;
                              });
    level.AddXp(10);
    EXPECT_EQ(level.CurrentLevel(), 1);
    EXPECT_EQ(level.CurrentXp(), 10);
    EXPECT_TRUE(log.Contains("not levelling up", Engine::LogLevel::Warning));
}

TEST_F(ObjectLevelTest, MaxLevelStopsTheClimbAndCapsTheExperience)
{
    ObjectLevel& level = Make("Capped",
                              [](ObjectLevel& l)
                              {
                                  l.hasMaxLevel = true;
                                  l.maxLevel = 3;
                              });
    // Two climbs use 21 + 22 = 43 points. The remaining 957 are cut to the threshold of level 3
    // instead of being kept.
    level.AddXp(1000);
    EXPECT_EQ(level.CurrentLevel(), 3);
    EXPECT_EQ(level.CurrentXp(), level.MaxXp());
}

TEST(ObjectLevelPersistence, ALevelIsRestoredByALaterRunOnTheSameFolder)
{
    // The process id keeps test processes running at the same time out of each other's folder; a
    // leftover folder of the same name is removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("objlevel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (int run = 0; run < 2; ++run)
    {
        // Created inside the loop, so the first runtime is gone before the second opens the
        // folder, and the values can only come from disk.
        Engine::Runtime runtime;
        ASSERT_TRUE(runtime.Service<Engine::Storage>().Open(dir));
        Engine::SceneObject& o = runtime.Scenes().CreateScene("S").CreateObject("Tower");
        ObjectLevel& level = o.AddComponent<ObjectLevel>();
        if (run == 0)
            level.AddXp(45); // 21 then 22: level 3, 2 left
        else
        {
            EXPECT_EQ(level.CurrentLevel(), 3);
            EXPECT_EQ(level.CurrentXp(), 2);
        }
    }
    std::filesystem::remove_all(dir);
}
