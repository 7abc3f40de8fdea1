/*
 * Drives jump achievements from the first jump to the on-screen notice and into the save store,
 * using real components in a scene and no mocks. Jumps or a direct Complete() go to the
 * achievement, which reports to its manager; the manager's event reaches a notifier component, and
 * that puts the description on the popup. Order matters: the manager must be set up before a
 * notifier is enabled, and stored values must be in place before the manager's setup reads them.
 * The last test leaves this setup and loads the shipped JSON assets.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/achievements/AchievementManager.h"
#include "modules/achievements/AchievementsNotification.h"
#include "modules/achievements/JumpAchievement.h"
#include "tests/modules/shared/ModulesTestSupport.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::LogLevel;
using Loomwork::Modules::AchievementSystem::Achievement;
using Loomwork::Modules::AchievementSystem::AchievementManager;
using Loomwork::Modules::AchievementSystem::AchievementsNotification;
using Loomwork::Modules::AchievementSystem::JumpAchievement;
using Loomwork::Modules::NotificationSystem::NotificationManager;
using Loomwork::Modules::NotificationSystem::NotificationPopup;
using ModulesTest::Journal;

namespace
{
// One run: a jump achievement "Hopper" (3 jumps) and "Climber" (5), their manager, and the
// notification service with a bare popup.
class AchievementRun
{
public:
    explicit AchievementRun(const std::filesystem::path& dataDir = {}) : run(dataDir)
    {
        // Each achievement's name becomes the tail of its save key, as in "AchievementsKeyHopper",
        // and the description is the text that the popup shows.
        hopper.achievementName = "Hopper";
        hopper.description = "Three jumps!";
        hopper.jumpCount = 3;
        climber.achievementName = "Climber";
        climber.description = "Five jumps!";
        climber.jumpCount = 5;
        Engine::SceneObject& service = run.scene.CreateObject("Notifications");
        notifications = &service.AddComponent<NotificationManager>();
        popup = &service.CreateChild("Popup").AddComponent<NotificationPopup>();
        // The popup is wired in before Setup runs. The notification service is ready when the
        // constructor ends, while the achievement manager still waits for SetUp().
        notifications->notificationPopup = popup;
        notifications->Setup(ModulesTest::Manager());
        manager = &run.scene.CreateObject("Achievements").AddComponent<AchievementManager>();
        manager->allAchievements = {&hopper, &climber};
    }
    // Kept apart from the constructor so that a test can first fill the save store, or leave the
    // achievement service without an instance.
    void SetUp() { manager->Setup(ModulesTest::Manager()); }

    // The manager holds plain pointers to these two. They are declared before `run`, so they are
    // destroyed after the scene that contains the manager.
    JumpAchievement hopper;
    JumpAchievement climber;
    ModulesTest::GameRun run;
    NotificationManager* notifications = nullptr;
    NotificationPopup* popup = nullptr;
    AchievementManager* manager = nullptr;
};

class AchievementTest : public testing::Test
{
protected:
    Engine::SaveStore& Saves() { return world.run.Saves(); }
    // Declared before `world`, so it also captures what is logged while the world is built and
    // torn down.
    Engine::LogCapture log;
    AchievementRun world;
};
} // namespace

// Two jumps of three must leave everything silent; the third sets the state, then raises the
// manager's event, then the achievement's own.
TEST_F(AchievementTest, TheLastNeededJumpCompletesAnnouncesAndNotifies)
{
    world.SetUp();
    world.run.scene.CreateObject("Notifier").AddComponent<AchievementsNotification>();
    Journal journal;
    world.manager->OnAnyAchievementCompleted.Subscribe([&](Achievement& a)
                                                       { journal.push_back("any " + a.AchievementName()); });
    world.hopper.OnAchieved.Subscribe([&] { journal.push_back("achieved"); });

    world.hopper.AddJump();
    world.hopper.AddJump();
    EXPECT_FALSE(world.hopper.IsAchieved());
    EXPECT_TRUE(journal.empty());
    world.hopper.AddJump();
    EXPECT_TRUE(world.hopper.IsAchieved());
    EXPECT_EQ(journal, (Journal{"any Hopper", "achieved"}));
    EXPECT_TRUE(log.Contains("Complete Hopper", LogLevel::Info));
    EXPECT_TRUE(world.notifications->IsNotifying());
    EXPECT_EQ(world.popup->CurrentNotification().Text, "Three jumps!");
    // 115 frames of 1/60 s are about 1.92 s, so the notice is still up. Ten more make about 2.08
    // s, past its two seconds. The margin on both sides keeps float rounding from deciding the
    // result.
    for (int i = 0; i < 115; ++i)
        world.run.runtime.StepFrame(1.0f / 60.0f);
    EXPECT_TRUE(world.notifications->IsNotifying()) << "two seconds";
    for (int i = 0; i < 10; ++i)
        world.run.runtime.StepFrame(1.0f / 60.0f);
    EXPECT_FALSE(world.notifications->IsNotifying());

    world.hopper.AddJump();
    EXPECT_EQ(world.hopper.JumpedCount(), 3) << "a reached achievement counts no more";
    EXPECT_EQ(journal.size(), 2u);
}

// Complete() is called directly, so no jumps are needed. The ten-second notice is still running
// when the achievement replaces it, and after disabling, the old text must stay although "Hopper"
// completes.
TEST_F(AchievementTest, TheNotifierIsForcedAndStopsWhenDisabled)
{
    world.SetUp();
    auto& notifier = world.run.scene.CreateObject("Notifier").AddComponent<AchievementsNotification>();
    world.notifications->Notify("Something else", 10.0f);
    world.climber.Complete();
    EXPECT_EQ(world.popup->CurrentNotification().Text, "Five jumps!") << "shown over another notification";
    notifier.SetEnabled(false);
    world.hopper.Complete();
    EXPECT_EQ(world.popup->CurrentNotification().Text, "Five jumps!");
}

// SetUp() is left out on purpose here. Adding the component enables it at once, and it then finds
// no manager instance to subscribe to.
TEST_F(AchievementTest, ANotifierEnabledBeforeTheServiceWarnsAndShowsNothing)
{
    ASSERT_EQ(AchievementManager::Instance(), nullptr) << "this run's service is not set up";
    world.run.scene.CreateObject("Notifier").AddComponent<AchievementsNotification>();
    EXPECT_TRUE(log.Contains("no achievement service is set up yet", LogLevel::Warning));
}

// Complete() has no guard against a reached goal: a second call announces and logs again. The
// guard sits in AddJump(), which stops counting once the goal is reached.
TEST_F(AchievementTest, CompleteAnnouncesAgainWhenCalledTwice)
{
    world.SetUp();
    int announced = 0;
    world.manager->OnAnyAchievementCompleted.Subscribe([&](Achievement&) { ++announced; });
    world.climber.Complete();
    world.climber.Complete();
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(log.Count("Complete Climber"), 2u);
}

TEST_F(AchievementTest, ARunWithoutChangesWritesNothingAtSaves)
{
    world.SetUp();
    world.manager->Save();
    world.manager->Save();
    EXPECT_FALSE(Saves().HasKey("AchievementsKeyHopper"));
    EXPECT_FALSE(Saves().HasKey("AchievementsKeyClimber"));
    EXPECT_FALSE(Saves().HasKey("JumpCount"));
}

// Both achievements write their count to the one key "JumpCount", in list order, so the last one
// written decides what is stored.
TEST_F(AchievementTest, SavesWriteChangedAchievementsAndTheSharedJumpCountOfTheLastSaved)
{
    world.SetUp();
    world.hopper.AddJump();
    world.hopper.AddJump();
    world.manager->Save();
    // The fallback is true, so reading false proves that the key was really written, with the
    // state "not reached yet".
    EXPECT_FALSE(Saves().Load("AchievementsKeyHopper", true)) << "a jump flags the state for the save";
    EXPECT_EQ(Saves().Load("JumpCount", -1), 2);
    EXPECT_FALSE(Saves().HasKey("AchievementsKeyClimber"));

    world.climber.AddJump();
    world.manager->Save();
    EXPECT_EQ(Saves().Load("JumpCount", -1), 1) << "climber is saved after hopper and wins the shared key";
    // Overwriting the store from outside shows whether the next save writes: 99 turns back into 1,
    // since saving does not clear the change flag.
    Saves().Save("JumpCount", 99);
    world.manager->Save();
    EXPECT_EQ(Saves().Load("JumpCount", -1), 1) << "once changed, written at every later save";
}

TEST_F(AchievementTest, StateComesBackInTheNextRun)
{
    struct Case
    {
        const char* name;
        bool achieved;
        // -1 means that no count is stored; the loop then leaves the key out.
        int storedJumps;
        int expectedJumps;
    };
    const Case cases[] = {
        {"nothing stored starts at 0", false, -1, 0},
        {"jumps so far", false, 2, 2},
        {"reached earlier keeps 0 jumps in memory", true, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new set of objects for each row, so nothing but the store values written below can
        // carry state into it.
        AchievementRun next;
        if (c.achieved) next.run.Saves().Save("AchievementsKeyHopper", true);
        if (c.storedJumps >= 0) next.run.Saves().Save("JumpCount", c.storedJumps);
        next.SetUp();
        EXPECT_EQ(next.hopper.IsAchieved(), c.achieved);
        EXPECT_EQ(next.hopper.JumpedCount(), c.expectedJumps);
        // With 2 jumps loaded the next one gives 3. A reached achievement ignores both the stored
        // 2 and the new jump, and stays at 0.
        next.hopper.AddJump();
        EXPECT_EQ(next.hopper.JumpedCount(), c.achieved ? 0 : c.expectedJumps + 1);
    }
}

// This achievement is in no manager's list. Its own event must still fire, and the only trace of
// the absent manager is a warning.
TEST_F(AchievementTest, CompletingWithoutAManagerStillReachesTheGoalAndSaysSo)
{
    JumpAchievement loose;
    loose.achievementName = "Loose";
    bool achieved = false;
    loose.OnAchieved.Subscribe([&] { achieved = true; });
    loose.Complete();
    EXPECT_TRUE(loose.IsAchieved());
    EXPECT_TRUE(achieved);
    EXPECT_TRUE(log.Contains("without a manager", LogLevel::Warning));
}

// Checks the real data files, whose counts differ from the fixture's: the shipped "Hopper" needs
// 20 jumps, not 3.
TEST(ShippedAchievements, JumpAchievementsLoadWithTheirNamesAndCounts)
{
    Engine::Runtime runtime;
    auto& assets = runtime.Service<Engine::AssetDatabase>();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
    struct Case
    {
        const char* path;
        const char* name;
        int jumps;
    };
    for (const Case& c : {Case{"data/achievements/Hopper.json", "Hopper", 20},
                          Case{"data/achievements/HighJumper.json", "HighJumper", 100}})
    {
        SCOPED_TRACE(c.path);
        const auto* achievement = assets.Load<JumpAchievement>(c.path);
        // An assertion that ends the test, because the lines below dereference the pointer.
        ASSERT_NE(achievement, nullptr);
        EXPECT_EQ(achievement->AchievementName(), c.name);
        EXPECT_EQ(achievement->jumpCount, c.jumps);
        EXPECT_FALSE(achievement->Description().empty());
    }
}
