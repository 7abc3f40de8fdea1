// The `kestrune` command over damaged or unwritable data folders: it warns, plays its scenario to
// the end, and the next run finds what earlier runs committed. The gameplay-kit scenario levels an
// object up twice per run (1 to 3 on a fresh folder) and the level is kept in the preference store.

#include "tests/app/GameplayKitRuns.h"
#include "tests/engine/storage/StoreTestSupport.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Testing::CommandResult;
using Testing::Has;

int StartLevel(const CommandResult& r)
{
    return Testing::StartLevel(r.out);
}

std::string ReadFile(const fs::path& path)
{
    return Testing::ReadWholeFile(path);
}

// Runs a shell line that ends in the command (KESTRUNE_EXECUTABLE) with `args`, so the line can set
// the process limits first.
CommandResult RunWithShell(const std::string& before, const std::string& args)
{
    // `before` shares one shell with the command, so limits and ignored signals set there are
    // inherited. It must end in a separator, as in "ulimit -f 0;", or in a word that takes a
    // command after it, as "exec" does.
    return Testing::RunShellLine(before + " " + std::string(KESTRUNE_EXECUTABLE) + " " + args);
}

class StoreFaultCommand : public testing::Test
{
protected:
    // Each call is a full run of the program over the same data folder, so a later call sees what
    // an earlier one left on disk.
    CommandResult Play(const std::string& before = "") const
    {
        return RunWithShell(before, "run --scene GameplayKitDebug --data-dir " + data.string() +
                                        " --script " + Testing::GameplayKitScript());
    }

    Testing::TempFolder folder{"kestrune-store-fault"};
    // Initialised from `folder`, so it must stay declared after it. The path is only a name at
    // first: a test that wants files there before the first run creates the folder itself.
    const fs::path data = folder.Path() / "data";
};
} // namespace

TEST_F(StoreFaultCommand, GarbageStoresAreMovedAsideAndTheGameStartsFromDefaults)
{
    fs::create_directories(data);
    std::string garbage = "\x7f\x01garbage that is no store\n";
    // The NUL is appended by itself because a string built from a literal ends at the first NUL.
    // With it, the comparison further down shows that the file moved aside is whole, beyond the
    // point where a C string would stop.
    garbage += '\0';
    garbage += '\xff';
    for (const char* name : {"save.db", "prefs.db"})
        std::ofstream(data / name, std::ios::binary) << garbage;

    const CommandResult first = Play();
    ASSERT_EQ(first.code, 0) << first.out;
    for (const char* name : {"save.db", "prefs.db"})
    {
        // The folder is new and holds no earlier damaged file, so the number in the name is 1.
        const fs::path aside = data / (std::string(name) + ".corrupt-1");
        EXPECT_TRUE(Has(first, (data / name).string() + " is not a database; moved aside to " +
                                   aside.string() + "; starting from defaults"))
            << first.out;
        EXPECT_EQ(ReadFile(aside), garbage);
    }
    EXPECT_EQ(StartLevel(first), 1) << "the level starts from its default:\n" << first.out;

    const CommandResult second = Play();
    ASSERT_EQ(second.code, 0) << second.out;
    // The files moved aside are still in the folder; a second run must not warn about them again.
    EXPECT_FALSE(Has(second, "[W]")) << second.out;
    EXPECT_EQ(StartLevel(second), 3) << "the fresh store keeps the level:\n" << second.out;
}

TEST_F(StoreFaultCommand, FullDiskRunWarnsPlaysOnAndLosesNothingCommittedBefore)
{
    const CommandResult first = Play();
    ASSERT_EQ(first.code, 0) << first.out;
    // The later checks count from here: this run starts at 1 and commits two level-ups, so the
    // next one has to start at 3.
    ASSERT_EQ(StartLevel(first), 1) << first.out;

    // No file may grow (writes fail with EFBIG, as on a full disk); the signal that would stop the
    // process is ignored, as the command runs on.
    const CommandResult full = Play("trap '' XFSZ; ulimit -f 0;");
    ASSERT_EQ(full.code, 0) << full.out;
    EXPECT_TRUE(Has(full, "[W] Preference store " + (data / "prefs.db").string())) << full.out;
    EXPECT_TRUE(Has(full, "kept in memory")) << full.out;
    EXPECT_EQ(StartLevel(full), 3) << "the level committed before is read:\n" << full.out;

    // The limit held only for the shell of the run before, so this run can write again. Had the
    // level-ups of the full run reached the disk, it would start at 5 and not at 3.
    const CommandResult after = Play();
    ASSERT_EQ(after.code, 0) << after.out;
    EXPECT_FALSE(Has(after, "[W]")) << "no store was damaged:\n" << after.out;
    EXPECT_EQ(StartLevel(after), 3) << "the full run's level-ups were not kept:\n" << after.out;
}

TEST_F(StoreFaultCommand, ReadOnlyDataFolderWarnsPlaysOnAndKeepsItsValues)
{
    const CommandResult first = Play();
    ASSERT_EQ(first.code, 0) << first.out;

    // As root, file modes bind only without the capabilities that override them.
    const std::string bind =
        geteuid() == 0 ? "exec setpriv --bounding-set=-dac_override,-dac_read_search,-fowner" : "exec";
    // The folder loses its write permission along with the files, since SQLite also creates
    // journal files next to a database. Search permission stays, as the files could not be reached
    // without it.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    for (const char* name : {"save.db", "prefs.db"})
        fs::permissions(data / name, fs::perms::owner_read);
    const CommandResult locked = Play(bind);
    // Permissions come back before the first check that can leave the test, so neither the next
    // run nor the removal of the folder meets a locked one.
    fs::permissions(data, fs::perms::owner_all);
    for (const char* name : {"save.db", "prefs.db"})
        fs::permissions(data / name, fs::perms::owner_read | fs::perms::owner_write);
    // When setpriv fails the game never ran, so this comes before the exit code is judged.
    if (Has(locked, "setpriv:")) GTEST_SKIP() << "capabilities cannot be dropped here: " << locked.out;

    ASSERT_EQ(locked.code, 0) << locked.out;
    // Only the end of the warning is matched, from the closing bracket on; the reason inside the
    // brackets is left open.
    EXPECT_TRUE(Has(locked, "): its values are read; saves are kept in memory until the end of this run"))
        << locked.out;
    EXPECT_EQ(StartLevel(locked), 3) << locked.out;

    const CommandResult after = Play();
    ASSERT_EQ(after.code, 0) << after.out;
    EXPECT_FALSE(Has(after, "[W]")) << after.out;
    EXPECT_EQ(StartLevel(after), 3) << "the locked run's level-ups were not kept:\n" << after.out;
}

TEST_F(StoreFaultCommand, MalformedStoresWarnOnceAndTheNextRunKeepsTheProgress)
{
    // Makes a damage function out of SQL. The inner lambda copies `sql`, as it is kept in a
    // std::function and called long after this call has returned.
    const auto malformed = [](const std::string& sql)
    {
        return [sql](const fs::path& file)
        {
            // The game's own file has to go first, or the SQL would run against the entries table
            // already in it.
            fs::remove(file);
            StoreTest::RawDatabase raw(file);
            raw.Execute(sql + "; PRAGMA user_version = 1;");
        };
    };
    // A proper entries table for the trigger case, so that the trigger is the one thing there to
    // complain about.
    const std::string table = "CREATE TABLE entries (  key TEXT NOT NULL PRIMARY KEY,  type TEXT NOT NULL,  "
                              "value INTEGER NOT NULL) WITHOUT ROWID";
    const struct
    {
        const char* name;
        // Given a store file the game wrote; leaves it damaged.
        std::function<void(const fs::path&)> damage;
        // The warning, after "<store> <file>".
        const char* warning;
    } cases[] = {
        {"no primary key", malformed("CREATE TABLE entries (key TEXT, type TEXT, value INTEGER)"),
         " is corrupt (its entries table is not laid out as a store's); moved aside to"},
        {"a view in its place",
         malformed("CREATE TABLE t (key, type, value); CREATE VIEW entries AS SELECT * FROM t"),
         " is corrupt (its entries table is a view); moved aside to"},
        {"a trigger that aborts writes",
         malformed(table +
                   "; CREATE TRIGGER no_saves BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no'); END"),
         " is corrupt (it holds a trigger \"no_saves\" besides its entries table); moved aside to"},
        {"a damaged page, which SQLite reports over two lines",
         [](const fs::path& file)
         {
             std::string bytes = ReadFile(file);
             // SQLite's default page is 4096 bytes, and the first holds the file header and the
             // schema. Leaving it whole keeps the file recognisable as a database, with the damage
             // in the pages after it.
             for (std::size_t i = 4096; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xab);
             StoreTest::WriteFile(file, bytes);
         },
         " is corrupt (*** in database main ***\\n"},
        {"a zero-length file", [](const fs::path& file) { StoreTest::WriteFile(file, ""); },
         " is empty (0 bytes); starting from defaults"},
        {"a garbage log",
         [](const fs::path& file) { StoreTest::WriteFile(file.string() + "-wal", "garbage"); },
         "-wal is not a write-ahead log; moved aside to"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        // A clean run comes first so that the damage is done to stores the game itself wrote.
        ASSERT_EQ(Play().code, 0);
        for (const char* name : {"save.db", "prefs.db"})
            c.damage(data / name);

        const CommandResult first = Play();
        ASSERT_EQ(first.code, 0) << first.out;
        // The case's text follows the file name directly, which is why the log case begins with
        // "-wal" and the others with a space. A line break in SQLite's report is expected as a
        // backslash and an n, so the warning stays on one log line.
        EXPECT_TRUE(Has(first, "[W] Save store " + (data / "save.db").string() + c.warning)) << first.out;
        EXPECT_TRUE(Has(first, "[W] Preference store " + (data / "prefs.db").string() + c.warning))
            << first.out;
        const CommandResult second = Play();
        ASSERT_EQ(second.code, 0) << second.out;
        EXPECT_FALSE(Has(second, "[W]")) << second.out;
        // The check is relative, as it leaves open which level the damaged store yields. If the
        // first run fell back to level 1, the second must start at 3.
        EXPECT_EQ(StartLevel(second), StartLevel(first) + 2) << "the first run's level-ups were kept:\n"
                                                             << first.out << second.out;
    }
}
