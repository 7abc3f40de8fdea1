// The stores under faults from outside: a writer killed at random moments, a full disk, a data folder
// that turns read-only. Each ends by reopening the files and checking what was committed before.

#include "engine/log/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::SaveStore;
using Engine::Storage;
using StoreTest::Child;

namespace
{
namespace fs = std::filesystem;

constexpr int Cycles = 200;

// One save cycle as the game makes them: a counter and the values that go with it in one batch,
// then a preference of the same cycle.
bool WriteCycle(Storage& storage, int cycle)
{
    SaveStore& saves = storage.Saves();
    {
        SaveStore::Batch batch(saves);
        saves.Save("cycle", cycle);
        saves.Save("coins", cycle * 10);
        saves.Save("music", cycle % 2 == 0);
        saves.Save("volume", static_cast<float>(cycle) / 256.0f);
        saves.Save("level " + std::to_string(cycle), cycle);
    }
    return saves.IsPersistent() && storage.Preferences().SetInt("stars", cycle);
}

// Empty when the saves hold every value of the cycles up to the last one they count; else the fault.
std::string CheckCycles(Storage& storage)
{
    SaveStore& saves = storage.Saves();
    const int cycle = saves.Load("cycle", -1);
    if (cycle < 0) return saves.HasKey("coins") ? "values without their cycle" : "";
    if (saves.Load("coins", -1) != cycle * 10) return "coins of another cycle";
    if (saves.Load("music", cycle % 2 != 0) != (cycle % 2 == 0)) return "music of another cycle";
    if (saves.Load("volume", -1.0f) != static_cast<float>(cycle) / 256.0f) return "volume of another cycle";
    for (int c = 0; c <= cycle; ++c)
        if (saves.Load("level " + std::to_string(c), -1) != c) return "level " + std::to_string(c) + " lost";
    if (saves.HasKey("level " + std::to_string(cycle + 1))) return "a level of an uncommitted cycle";
    // The preference follows its cycle's batch, so it is that cycle's or the one before.
    const int stars = storage.Preferences().GetInt("stars", -1);
    if (stars != cycle && stars != cycle - 1)
        return "stars " + std::to_string(stars) + " at cycle " + std::to_string(cycle);
    return "";
}

// A key long enough that a few saves fill a page.
std::string Filler(int round, int i)
{
    return "filler " + std::to_string(round) + " " + std::to_string(i) + std::string(40, 'f');
}

class StoreFaultTest : public testing::Test
{
protected:
    const fs::path& Dir() const { return _folder.Path(); }

    StoreTest::TempFolder _folder;
};
} // namespace

TEST_F(StoreFaultTest, EveryCommittedCycleSurvivesKillsAtRandomMoments)
{
    // The writer starts again from what it finds, so each start also checks that a killed run
    // leaves files the next one opens without a warning.
    const fs::path dir = Dir();
    const auto writer = [&dir](const Child::Report& report)
    {
        LogCapture log;
        Storage storage;
        if (!storage.Open(dir) || !log.Lines().empty()) _exit(3);
        if (!CheckCycles(storage).empty()) _exit(5);
        for (int c = storage.Saves().Load("cycle", -1) + 1; c < Cycles; ++c)
        {
            if (!WriteCycle(storage, c)) _exit(4);
            report(c);
        }
        _exit(0);
    };

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> cyclesBeforeKill(0, 12);
    std::uniform_int_distribution<int> microsecondsAfter(0, 2000);
    constexpr int Kills = 30;
    int reported = -1;
    int kills = 0;
    for (int start = 0;; ++start)
    {
        ASSERT_LT(start, Kills + 5) << "the writer never got to the end";
        Child child(writer);
        ASSERT_TRUE(child.Started());
        int value = 0;
        int status = 0;
        if (kills < Kills)
        {
            // 0 cycles: killed while opening the files or in its first cycle.
            for (int n = cyclesBeforeKill(random); n > 0 && child.NextReport(value); --n)
                reported = value;
            usleep(static_cast<useconds_t>(microsecondsAfter(random)));
            status = child.Kill();
        }
        else
        {
            status = child.Wait();
        }
        while (child.NextReport(value))
            reported = value;
        if (WIFSIGNALED(status))
            ++kills;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the writer failed on start " << start << " with exit code " << WEXITSTATUS(status)
                << " (3: the stores did not open cleanly, 4: a save failed, 5: the values are inconsistent)";

        LogCapture log;
        Storage storage;
        ASSERT_TRUE(storage.Open(dir));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        const int found = storage.Saves().Load("cycle", -1);
        ASSERT_GE(found, reported) << "a cycle reported as committed was lost";
        ASSERT_LE(found, reported + 1);
        ASSERT_EQ(CheckCycles(storage), "") << "after start " << start;
        ASSERT_GE(storage.Preferences().GetInt("stars", -1), reported);
        if (WIFEXITED(status))
        {
            EXPECT_EQ(found, Cycles - 1);
            break;
        }
    }
    EXPECT_GE(kills, 1);
    StoreTest::RawDatabase raw(dir / SaveStore::FileName);
    EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
}

TEST_F(StoreFaultTest, FullDiskWarnsKeepsTheGameRunningAndKeepsWhatWasCommitted)
{
    // A child process whose files cannot grow past a limit (writes fail with EFBIG, as on a full
    // disk). "nothing fits" fails the first byte, "part of a page" lets a write land halfway.
    const struct
    {
        const char* name;
        bool batch;
        rlim_t extraBytes; // beyond the files' sizes; 0 stops every write
        bool nothingFits;
    } cases[] = {
        {"save, nothing fits", false, 0, true},
        {"batch, nothing fits", true, 0, true},
        {"save, part of a page", false, 1500, false},
        {"batch, part of a page", true, 1500, false},
    };
    // The child's exit codes, from 10 on.
    const char* const faults[] = {
        "the stores did not open",      "a save before the limit failed", "no warning of the failed write",
        "a save reached the full disk", "the values read back wrong",     "a warning on every later save",
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreTest::TempFolder folder;
        const fs::path dir = folder.Path();
        Child child(
            [&dir, &c](const Child::Report&)
            {
                Storage storage;
                SaveStore& saves = storage.Saves();
                PreferenceStore& preferences = storage.Preferences();
                if (!storage.Open(dir)) _exit(10);
                if (!saves.Save("coins", 10) || !saves.Save("music", true) || !saves.Save("volume", 0.25f) ||
                    !preferences.SetInt("stars", 3))
                    _exit(11);

                std::error_code error;
                rlim_t largest = 0;
                for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
                    largest = std::max<rlim_t>(largest, entry.file_size(error));
                const rlimit limit{c.nothingFits ? 0 : largest + c.extraBytes, RLIM_INFINITY};
                signal(SIGXFSZ, SIG_IGN);
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);

                LogCapture log;
                // Rounds of saves enough to pass the limit even when part of a page still fits.
                for (int round = 0; round < 20 && saves.IsPersistent(); ++round)
                {
                    std::optional<SaveStore::Batch> batch;
                    if (c.batch) batch.emplace(saves);
                    saves.Save("coins", 11 + round);
                    for (int i = 0; i < 20; ++i)
                        saves.Save(Filler(round, i), i);
                }
                for (int round = 0; round < 20 && preferences.IsPersistent(); ++round)
                    preferences.SetInt(Filler(round, 0), 4);
                if (!log.Contains("Save store " + (dir / SaveStore::FileName).string() + " cannot",
                                  LogLevel::Warning) ||
                    !log.Contains("Preference store " + (dir / PreferenceStore::FileName).string() +
                                      " cannot",
                                  LogLevel::Warning))
                    _exit(12);
                if (saves.IsPersistent() || preferences.IsPersistent()) _exit(13);
                // The game goes on from memory.
                log.Clear();
                if (saves.Save("later", 5) || saves.Load("later", 0) != 5 || !saves.Load("music", false) ||
                    saves.Load("coins", 0) < 11)
                    _exit(14);
                saves.Save("later", 6);
                preferences.SetInt("stars", 5);
                if (log.Lines().size() > 2) _exit(15);
                _exit(0);
            });
        ASSERT_TRUE(child.Started());
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
        const int code = WEXITSTATUS(status);
        ASSERT_EQ(code, 0) << (code >= 10 && code < 10 + std::ssize(faults) ? faults[code - 10]
                                                                            : "set-up failed");

        // Nothing committed before the disk filled up is lost, and no file is damaged.
        LogCapture log;
        Storage storage;
        ASSERT_TRUE(storage.Open(dir));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_GE(storage.Saves().Load("coins", 0), 10);
        EXPECT_TRUE(storage.Saves().Load("music", false));
        EXPECT_EQ(storage.Saves().Load("volume", 0.0f), 0.25f);
        EXPECT_EQ(storage.Preferences().GetInt("stars", 0), 3);
        EXPECT_FALSE(storage.Saves().HasKey("later"));
        storage.Saves().Close();
        storage.Preferences().Close();
        for (const auto name : {SaveStore::FileName, PreferenceStore::FileName})
        {
            StoreTest::RawDatabase raw(dir / name);
            EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok") << name;
        }
    }
}

TEST_F(StoreFaultTest, ReadOnlyFolderWarnsKeepsTheGameRunningAndCorruptsNothing)
{
    // The folder (and its files) lose write permission before the stores open, or while they are
    // open; file modes bind this thread even when the tests run as root.
    const struct
    {
        const char* name;
        bool whileOpen;
    } cases[] = {
        {"before the game starts", false},
        {"while the game runs", true},
    };
    constexpr auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const auto lockDown = [](const fs::path& dir, fs::perms mode)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            fs::permissions(entry.path(),
                            mode & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
        fs::permissions(dir, mode);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreTest::TempFolder folder;
        const fs::path dir = folder.Path();
        {
            Storage storage;
            ASSERT_TRUE(storage.Open(dir));
            storage.Saves().Save("coins", 10);
            storage.Preferences().SetInt("stars", 3);
        }
        std::vector<std::string> committed;
        {
            const StoreTest::FileModesBind modesBind;
            LogCapture log;
            Storage storage;
            if (c.whileOpen)
            {
                ASSERT_TRUE(storage.Open(dir));
                lockDown(dir, readOnly);
            }
            else
            {
                lockDown(dir, readOnly);
                EXPECT_FALSE(storage.Open(dir));
                EXPECT_TRUE(
                    log.Contains("saves are kept in memory until the end of this run", LogLevel::Warning))
                    << (log.Lines().empty() ? "no warning" : log.Lines().front().text);
            }
            EXPECT_EQ(storage.Saves().Load("coins", 0), 10);
            EXPECT_EQ(storage.Preferences().GetInt("stars", 0), 3);
            // The game keeps running: every save reads back for the rest of the run.
            for (int i = 0; i < 50; ++i)
            {
                const std::string key = "during " + std::to_string(i);
                if (storage.Saves().Save(key, i)) committed.push_back(key);
                EXPECT_EQ(storage.Saves().Load(key, -1), i);
            }
            storage.Preferences().SetInt("stars", 4);
            EXPECT_EQ(storage.Preferences().GetInt("stars", 0), 4);
            if (!c.whileOpen)
            {
                EXPECT_TRUE(committed.empty());
            }
        }
        lockDown(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

        LogCapture log;
        Storage storage;
        ASSERT_TRUE(storage.Open(dir));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_EQ(storage.Saves().Load("coins", 0), 10);
        for (const std::string& key : committed)
            EXPECT_TRUE(storage.Saves().HasKey(key)) << key;
        storage.Saves().Close();
        StoreTest::RawDatabase raw(dir / SaveStore::FileName);
        EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
    }
}
