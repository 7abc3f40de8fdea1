// The flat store file under a killed process and a folder that stops taking writes (desktop only:
// they fork and change file modes).

#include "engine/log/Log.h"
#include "engine/storage/FlatStoreFile.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <string>

using Engine::FlatStoreFile;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StoreValueType;

namespace
{
constexpr const char* FileName = "save.db";

// Gives -1 for a key that is missing or of another type, a value no test here writes.
std::int64_t Read(const FlatStoreFile& store, const std::string& key)
{
    std::int64_t payload = -1;
    return store.TryRead(key, StoreValueType::Int, payload) ? payload : -1;
}
} // namespace

TEST(FlatStoreFileFaults, EverySaveReportedBeforeAKillSurvivesItAndAnAbandonedBatchLeavesNoTrace)
{
    StoreTest::TempFolder folder;
    // The child commits value after value, then opens a batch that it never ends; it is killed at a
    // moment it does not choose.
    StoreTest::Child child(
        [&folder](const StoreTest::Child::Report& report)
        {
            FlatStoreFile store("Save store");
            // _exit ends the forked child without running the exit handlers and static destructors
            // it shares with the test process. The parent then gets no report and fails.
            if (!store.Open(folder.Path(), FileName)) _exit(3);
            for (int i = 1; i <= 200; ++i)
            {
                store.Write("counter", StoreValueType::Int, i);
                store.Write("key" + std::to_string(i), StoreValueType::Int, i);
                // Sent only after both writes have returned, so every number the parent receives
                // stands for saves that must already be durable.
                report(i);
            }
            store.BeginBatch();
            store.Write("counter", StoreValueType::Int, -5);
            store.Write("batch", StoreValueType::Int, 1);
            // 0 is not used by the loop above, so it can tell the parent that the batch is open
            // with its values written.
            report(0);
            // Never leaving the lambda keeps the store's destructor from running, so the batch is
            // still open when the kill arrives.
            for (;;)
                pause();
        });
    ASSERT_TRUE(child.Started());
    int reported = 0;
    int value = 0;
    // Ends on the 0 marker or when the child is gone; in the second case reported stays below 200
    // and the next assertion fails.
    while (child.NextReport(value) && value != 0)
        reported = value;
    ASSERT_EQ(reported, 200);
    child.Kill();

    LogCapture log;
    FlatStoreFile store("Save store");
    ASSERT_TRUE(store.Open(folder.Path(), FileName));
    // The batch had set counter to -5 in the child's memory. Reading 200 shows that none of it
    // reached the file.
    EXPECT_EQ(Read(store, "counter"), 200);
    EXPECT_EQ(Read(store, "key200"), 200);
    EXPECT_FALSE(store.Contains("batch"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(FlatStoreFileFaults, KillDuringACommitLeavesTheOldOrTheNewStateWhole)
{
    // Killed at once after each of a run of reports: whatever moment the kill lands on, the next run
    // reads a whole state, never a damaged file.
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        StoreTest::TempFolder folder;
        StoreTest::Child child(
            [&folder, round](const StoreTest::Child::Report& report)
            {
                FlatStoreFile store("Save store");
                if (!store.Open(folder.Path(), FileName)) _exit(3);
                // Tells the parent that the store is open, so the delay before the kill is spent
                // in the commit loop and not in start-up.
                report(1);
                for (int i = 0;; ++i)
                {
                    // Both keys get the same i within one batch, so in any whole state they are
                    // equal.
                    store.BeginBatch();
                    store.Write("a", StoreValueType::Int, i);
                    store.Write("b" + std::to_string(round), StoreValueType::Int, i);
                    store.EndBatch();
                }
            });
        int value = 0;
        ASSERT_TRUE(child.NextReport(value));
        // The delay grows with the round, from 500 microseconds to 500 + 19 * 700 = 13800, so the
        // kills land at different points of a commit.
        usleep(static_cast<useconds_t>(500 + round * 700));
        child.Kill();
        LogCapture log;
        FlatStoreFile store("Save store");
        ASSERT_TRUE(store.Open(folder.Path(), FileName));
        EXPECT_EQ(log.Count("moved aside"), 0u);
        // Also holds when the kill came before the first commit: both keys are then missing and
        // both reads give -1.
        EXPECT_EQ(Read(store, "a"), Read(store, "b" + std::to_string(round))) << "a batch is whole";
    }
}

TEST(FlatStoreFileFaults, FolderThatStopsTakingWritesWarnsOnceAndKeepsEveryValue)
{
    StoreTest::TempFolder folder;
    FlatStoreFile store("Save store");
    ASSERT_TRUE(store.Open(folder.Path(), FileName));
    store.Write("before", StoreValueType::Int, 1);
    const std::string committed = StoreTest::ReadFile(folder.Path() / FileName);
    {
        StoreTest::FileModesBind bind;
        // Read and execute still let files in the folder be opened and read, but nothing can be
        // created or renamed there, which a commit needs.
        std::filesystem::permissions(folder.Path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        LogCapture log;
        store.BeginBatch();
        store.Write("during", StoreValueType::Int, 2);
        store.EndBatch();
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(
            log.Contains("Save store " + (folder.Path() / FileName).string() +
                             " cannot be written (the commit of a batch: Permission denied): values "
                             "are kept in memory until the end of this run, the open batch's values too",
                         LogLevel::Warning));
        // False means the value is not saved; it is still taken into memory, as the reads below
        // show. The line count then proves that the warning is not repeated.
        EXPECT_FALSE(store.Write("after", StoreValueType::Int, 3));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(Read(store, "before"), 1);
        EXPECT_EQ(Read(store, "during"), 2);
        EXPECT_EQ(Read(store, "after"), 3);

        // A later run in the same folder reads what was committed and says it cannot save.
        log.Clear();
        FlatStoreFile later("Save store");
        // Opening fails as a promise to save, but the values already in the file are loaded.
        EXPECT_FALSE(later.Open(folder.Path(), FileName));
        EXPECT_TRUE(log.Contains("cannot be written (Permission denied): its values are read; saves are kept "
                                 "in memory until the end of this run",
                                 LogLevel::Warning));
        EXPECT_EQ(Read(later, "before"), 1);
        // Deleting files from a folder needs write permission on it, so this is given back before
        // the temporary folder goes.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    }
    // Compared once the folder is writable again: the values held in memory have not been written
    // after all.
    EXPECT_EQ(StoreTest::ReadFile(folder.Path() / FileName), committed);
}
