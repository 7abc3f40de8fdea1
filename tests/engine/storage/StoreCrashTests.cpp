// Both stores across processes: a child writes and exits or is killed; the parent reopens the files.

#include "engine/log/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Engine::LogCapture;
using Engine::PreferenceStore;
using Engine::SaveStore;
using StoreTest::Child;

namespace
{
class StoreCrashTest : public testing::Test
{
protected:
    StoreTest::TempFolder _folder;
};
} // namespace

TEST_F(StoreCrashTest, ValuesWrittenByAnExitedProcessAreReadByTheNext)
{
    // The child either closes its stores or leaves them open and exits at once.
    for (const bool closes : {true, false})
    {
        SCOPED_TRACE(closes ? "closed" : "left open");
        // A new folder for each pass, so values left by the closed pass cannot satisfy the pass
        // that leaves its stores open.
        StoreTest::TempFolder folder;
        const std::filesystem::path dir = folder.Path();
        Child child(
            [&dir, closes](const Child::Report&)
            {
                SaveStore saves(dir);
                PreferenceStore preferences(dir);
                // Exit code 3 marks a failed write, which the parent tells apart from success by
                // requiring 0.
                if (!saves.Save("CurrentLevelKey", 7) || !saves.Save("SaveItemKeyBoolMusic", true) ||
                    !saves.Save("SaveItemKeyFloatVolume", 0.625f) || !preferences.SetInt("StarsLevel 7", 3))
                    _exit(3);
                // _exit ends the process without running destructors, so the stores are never
                // closed. In the other pass the lambda returns and both destructors run first.
                if (!closes) _exit(0);
            });
        ASSERT_TRUE(child.Started());
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        LogCapture log;
        SaveStore saves(dir);
        PreferenceStore preferences(dir);
        EXPECT_EQ(saves.Load("CurrentLevelKey", 1), 7);
        EXPECT_TRUE(saves.Load("SaveItemKeyBoolMusic", false));
        EXPECT_EQ(saves.Load("SaveItemKeyFloatVolume", 1.0f), 0.625f);
        EXPECT_EQ(preferences.GetInt("StarsLevel 7", 0), 3);
        // Each store keeps to its own file.
        EXPECT_FALSE(saves.HasKey("StarsLevel 7"));
        EXPECT_FALSE(preferences.HasKey("CurrentLevelKey"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(StoreCrashTest, EverySaveReportedBeforeAKillSurvivesIt)
{
    // Rounds kill the writer after different amounts of progress, on the same growing file.
    const int killAfter[] = {1, 40, 300};
    // Holds the last reported number of each round, indexed by round, so that later rounds can
    // check the earlier entries again.
    std::vector<int> lastReported;
    for (int round = 0; round < std::ssize(killAfter); ++round)
    {
        const std::filesystem::path dir = _folder.Path();
        Child child(
            [&dir, round](const Child::Report& report)
            {
                SaveStore store(dir);
                for (int i = 0;; ++i)
                {
                    // The numbered entry is written before "last", and the report follows only
                    // when both have returned true. A reported number therefore stands for two
                    // finished saves.
                    if (!store.Save("round" + std::to_string(round) + " #" + std::to_string(i), i) ||
                        !store.Save("last", i))
                        _exit(3);
                    report(i);
                }
            });
        ASSERT_TRUE(child.Started());
        // Starting from -1 makes last + 1 the number of reports read. For a limit of 40 the loop
        // ends after report 39.
        int last = -1;
        int value = 0;
        while (last + 1 < killAfter[round] && child.NextReport(value))
            last = value;
        ASSERT_EQ(last + 1, killAfter[round]) << "the writer stopped early";
        const int status = child.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer exited by itself";
        // The writer may have reported more before the kill than the loop above had read. Draining
        // after the kill, when no new reports can come, gives the final number that must have
        // survived.
        while (child.NextReport(value))
            last = value;
        lastReported.push_back(last);

        LogCapture log;
        SaveStore store(dir);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        // Goes over all rounds so far, not just this one, because a later kill must not damage
        // what earlier writers committed to the same file.
        for (int r = 0; r <= round; ++r)
            for (int i = 0; i <= lastReported[r]; ++i)
                ASSERT_EQ(store.Load("round" + std::to_string(r) + " #" + std::to_string(i), -1), i)
                    << "round " << r << " save " << i;
        // The kill can land after "last" was saved but before its report went out, so the stored
        // number may be ahead of the reported one but never behind it.
        EXPECT_GE(store.Load("last", -1), last);
    }
    StoreTest::RawDatabase raw(_folder.Path() / SaveStore::FileName);
    EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
}

TEST_F(StoreCrashTest, BatchAbandonedByAKillKeepsWhatWasCommittedBeforeIt)
{
    const std::filesystem::path dir = _folder.Path();
    Child child(
        [&dir](const Child::Report& report)
        {
            SaveStore store(dir);
            store.Save("before", 1);
            store.Save("kept", 7);
            // Stays open until the kill: the endless pause below keeps the scope from ending, so
            // the destructor that would commit never runs.
            SaveStore::Batch batch(store);
            store.Save("before", 2);
            for (int i = 0; i < 100; ++i)
                store.Save("in batch " + std::to_string(i), i);
            // Removes an entry committed before the batch. The parent expects its 7 back, which
            // shows that deletions are undone along with saves.
            store.DeleteKey("kept");
            {
                // This inner batch does end before the kill, but its end must not commit anything
                // while the outer one is open.
                SaveStore::Batch inner(store);
                store.Save("inner", true);
            }
            // Sent after the last write of the batch, so the parent's kill is certain to find all
            // the changes made and none committed.
            report(1);
            for (;;)
                pause();
        });
    ASSERT_TRUE(child.Started());
    int value = 0;
    ASSERT_TRUE(child.NextReport(value));
    ASSERT_TRUE(WIFSIGNALED(child.Kill()));

    LogCapture log;
    SaveStore store(dir);
    // 1 is the value committed before the batch; the 2 written inside it must be gone.
    EXPECT_EQ(store.Load("before", 0), 1);
    EXPECT_EQ(store.Load("kept", 0), 7);
    EXPECT_FALSE(store.HasKey("in batch 0"));
    EXPECT_FALSE(store.HasKey("in batch 99"));
    EXPECT_FALSE(store.HasKey("inner"));
    EXPECT_TRUE(log.Lines().empty());
}
