// Bad input and unusable folders, seen through SaveStore and PreferenceStore (which share StoreFile).

#include "engine/log/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StoreFile.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::SaveStore;

namespace
{
// Puts SaveStore and PreferenceStore in front of files and folders they cannot simply open, then
// checks what they log, which values they still give and what is left on disk. A test first
// prepares the folder with WriteFile, a RawDatabase connection or an earlier store, then opens the
// store under test and reads log, values and files back. A LogCapture starts only after the
// preparation, so the lines it counts come from the step being tested. Inner blocks end a store's
// life where the next step needs its file closed.
class StoreFileTest : public testing::Test
{
protected:
    std::filesystem::path File() const { return _folder.Path() / SaveStore::FileName; }
    std::filesystem::path Aside(int n) const
    {
        std::filesystem::path path = File();
        // `+=` joins text to the file name without a separator, so Aside(1) is a sibling ending in
        // ".corrupt-1"; `/=` would name something inside the store file.
        path += ".corrupt-" + std::to_string(n);
        return path;
    }

    StoreTest::TempFolder _folder;
};

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The first byte
// is the low one of 7 * 48271 = 337897, which is 0xe9, so the result never begins with the "SQLite
// format 3" text of a database.
std::string RandomBytes(std::size_t count)
{
    std::minstd_rand generator(7);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(generator() & 0xff);
    return bytes;
}

// The 'x' row would be a readable int in a version-1 file, so the later check that "x" is absent
// shows that nothing is taken over from a newer schema.
void WriteNewerSchema(const std::filesystem::path& path)
{
    // The connection closes when the function returns, so the caller reads a finished file.
    StoreTest::RawDatabase raw(path);
    raw.Execute("CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value INTEGER, extra TEXT);"
                "INSERT INTO entries VALUES ('x', 'int', 1, 'future');"
                "PRAGMA user_version = 2;");
}

// The user_version is left at SQLite's default of 0: a healthy database, but one that nothing
// marks as a store.
void WriteForeignDatabase(const std::filesystem::path& path)
{
    StoreTest::RawDatabase raw(path);
    raw.Execute("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);");
}

// The opposite of WriteForeignDatabase: the version claims a store, but there is no table to back
// it.
void WriteVersionWithoutTable(const std::filesystem::path& path)
{
    StoreTest::RawDatabase raw(path);
    raw.Execute("PRAGMA user_version = 1;");
}

// A copy of a file under tests/data/stores/ (inputs the store fuzzer found).
std::function<void(const std::filesystem::path&)> FromTestData(std::string name)
{
    // `name` is captured by value because the returned function runs long after this call's
    // argument is gone.
    return [name](const std::filesystem::path& path) {
        StoreTest::WriteFile(path,
                             StoreTest::ReadFile(std::string(KESTRUNE_TEST_DATA_DIR) + "/stores/" + name));
    };
}

// A version-1 file whose schema differs from the store's by `sql`, with one entry in it.
std::function<void(const std::filesystem::path&)> Malformed(std::string sql)
{
    return [sql](const std::filesystem::path& path)
    {
        StoreTest::RawDatabase raw(path);
        // `sql` comes without a final semicolon, as one is added here. sqlite3_exec stops at the
        // first error, so the version is set only when the statements before it succeeded.
        raw.Execute(sql + "; PRAGMA user_version = 1;");
    };
}

// A real store whose second page is overwritten: the header is fine, the tree below it is not.
void WriteDamagedPage(const std::filesystem::path& path)
{
    {
        SaveStore store(path.parent_path());
        SaveStore::Batch batch(store);
        // The keys are 101 to 103 characters long, 41090 in all, which is far more than the three
        // pages of 4096 bytes asked for below.
        for (int i = 0; i < 400; ++i)
            store.Save(std::to_string(i) + std::string(100, 'k'), i);
    }
    // The store has to be closed by now: in write-ahead form, pages may still sit in the log
    // beside the file and would be missing from these bytes.
    std::string bytes = StoreTest::ReadFile(path);
    // Keeps the loop below inside the string. A failed ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Bytes 4096 to 8191 are page two; page one, with the header and the schema, stays whole. 0xab
    // is none of SQLite's b-tree page types (2, 5, 10 and 13).
    for (std::size_t i = 4096; i < 2 * 4096; ++i)
        bytes[i] = static_cast<char>(0xab);
    StoreTest::WriteFile(path, bytes);
}
} // namespace

// A fresh store is made whole beside its name and renamed into place, already in write-ahead form (the
// opening then switches nothing); what an attempt stopped halfway left beside it is never read into it.
TEST_F(StoreFileTest, FreshStoreIsMadeInWriteAheadFormWithoutLeftoversOfAnEarlierAttempt)
{
    // The unfinished file and the three side files SQLite would look for beside it.
    for (const char* suffix : {".new", ".new-journal", ".new-wal", ".new-shm"})
    {
        std::filesystem::path left = File();
        left += suffix;
        StoreTest::WriteFile(left, RandomBytes(5000));
    }
    {
        LogCapture log;
        SaveStore store(_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Save("kept", 7));
        EXPECT_TRUE(log.Lines().empty());
    }
    const std::string bytes = StoreTest::ReadFile(File());
    // Stops the test before bytes 18 and 19 are indexed in a string too short to have them.
    ASSERT_GT(bytes.size(), 20u);
    // Bytes 18 and 19 of the header: 2 and 2 mark a write-ahead file.
    EXPECT_EQ(bytes[18], 2);
    EXPECT_EQ(bytes[19], 2);
    // Only the file name is searched, since the temporary folder's own path might contain ".new".
    // The one substring covers all four suffixes.
    for (const auto& entry : std::filesystem::directory_iterator(_folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
    SaveStore again(_folder.Path());
    EXPECT_EQ(again.Load("kept", 0), 7);
}

TEST_F(StoreFileTest, DamagedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty)
{
    const struct
    {
        const char* name;
        // One type for plain functions, lambdas and the results of FromTestData and Malformed.
        std::function<void(const std::filesystem::path&)> make;
        // The text expected right after the file's path in the warning; it may stop early, as the
        // check looks for a part of the line.
        const char* problem;
    } cases[] = {
        {"random bytes", [](const auto& p) { StoreTest::WriteFile(p, RandomBytes(4096)); },
         "is not a database"},
        {"text file", [](const auto& p) { StoreTest::WriteFile(p, "x = 1\nnot a database at all\n"); },
         "is not a database"},
        {"newer schema", WriteNewerSchema, "has schema version 2, newer than this build reads (1)"},
        {"other tables", WriteForeignDatabase, "is not a store file"},
        {"missing table", WriteVersionWithoutTable, "is corrupt (its entries table is missing"},
        {"damaged page", WriteDamagedPage, "is corrupt"},
        {"a schema format no SQLite reads (found by fuzz_stores)",
         FromTestData("unsupported-schema-format.db"), "is corrupt (unsupported file format)"},
        {"a damaged schema that runs SQLite out of memory (found by fuzz_stores)",
         FromTestData("schema-out-of-memory.db"), "is corrupt (out of memory)"},
        {"a damaged schema with a text too long for SQLite (found by fuzz_stores)",
         FromTestData("schema-too-big.db"), "is corrupt (string or blob too big)"},
        {"a file format newer than SQLite writes (found by fuzz_stores)",
         FromTestData("format-write-version-64.db"),
         "has file format version 64, which this build cannot write"},
        {"no primary key",
         Malformed("CREATE TABLE entries (key TEXT, type TEXT, value INTEGER);"
                   "INSERT INTO entries VALUES ('x', 'int', 1)"),
         "is corrupt (its entries table is not laid out as a store's)"},
        {"a view in its place",
         Malformed("CREATE TABLE t (key TEXT, type TEXT, value INTEGER);"
                   "CREATE VIEW entries AS SELECT * FROM t"),
         "is corrupt (its entries table is a view)"},
        {"a trigger that aborts writes",
         Malformed("CREATE TABLE entries (  key TEXT NOT NULL PRIMARY KEY,  type TEXT NOT NULL,  value "
                   "INTEGER NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO entries VALUES ('x', 'int', 1);"
                   "CREATE TRIGGER no_saves BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no'); END"),
         "is corrupt (it holds a trigger \"no_saves\" besides its entries table)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the expected name at ".corrupt-1"; in a shared one the
        // second case would end up at ".corrupt-2".
        StoreTest::TempFolder folder;
        const std::filesystem::path file = folder.Path() / SaveStore::FileName;
        std::filesystem::path aside = file;
        aside += ".corrupt-1";
        c.make(file);
        // Has to be read before the store opens, because afterwards this name belongs to the fresh
        // file.
        const std::string original = StoreTest::ReadFile(file);
        {
            LogCapture log;
            SaveStore store(folder.Path());
            // Once the damaged file is out of the way, a new one takes its name, so saves reach
            // the disk again.
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(log.Contains("Save store " + file.string() + " " + c.problem, LogLevel::Warning));
            EXPECT_TRUE(log.Contains("moved aside to " + aside.string() + "; starting from defaults",
                                     LogLevel::Warning));
            // Several cases hold an entry "x", so finding it here would mean that the damaged file
            // had been read.
            EXPECT_FALSE(store.HasKey("x"));
            EXPECT_EQ(store.Load("x", 5), 5);
            EXPECT_TRUE(store.Save("fresh", 8));
        }
        // Byte for byte the same: the file is moved, not repaired or rewritten, and its contents
        // can still be examined.
        EXPECT_EQ(StoreTest::ReadFile(aside), original);
        // The second opening finds the fresh file and must say nothing: the warning belongs to the
        // opening that moved the file.
        LogCapture log;
        SaveStore reopened(folder.Path());
        EXPECT_EQ(reopened.Load("fresh", 0), 8);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// With ".corrupt-1" taken, the next number is used, so both "first" and "second" survive.
TEST_F(StoreFileTest, MovedAsideNameNeverReplacesAnEarlierOne)
{
    StoreTest::WriteFile(Aside(1), "first");
    StoreTest::WriteFile(File(), "second");
    StoreTest::WriteFile(File().string() + "-wal", "its log");
    LogCapture log;
    SaveStore store(_folder.Path());
    EXPECT_TRUE(log.Contains("moved aside to " + Aside(2).string()));
    EXPECT_EQ(StoreTest::ReadFile(Aside(1)), "first");
    EXPECT_EQ(StoreTest::ReadFile(Aside(2)), "second");
    // The old log goes with its file so the fresh one cannot replay it.
    EXPECT_EQ(StoreTest::ReadFile(Aside(2).string() + "-wal"), "its log");
}

TEST_F(StoreFileTest, EmptyFileAndGarbageLogWarnAndTheStoreStillSaves)
{
    // An empty file holds nothing worth keeping, so the warning speaks of defaults and of no move.
    StoreTest::WriteFile(File(), "");
    {
        LogCapture log;
        SaveStore store(_folder.Path());
        EXPECT_TRUE(
            log.Contains("Save store " + File().string() + " is empty (0 bytes); starting from defaults",
                         LogLevel::Warning));
        EXPECT_TRUE(store.Save("kept", 4));
    }
    const std::filesystem::path wal = File().string() + "-wal";
    // Written only after the store has closed, as an open one has its own log under this name.
    StoreTest::WriteFile(wal, "no log at all, but bytes a crash will not leave");
    {
        LogCapture log;
        SaveStore store(_folder.Path());
        EXPECT_TRUE(log.Contains("Save store " + wal.string() + " is not a write-ahead log; moved aside to " +
                                     wal.string() + ".corrupt-1; the store is read without it",
                                 LogLevel::Warning));
        // The 4 was already in the main file, so setting the log aside loses nothing here.
        EXPECT_EQ(store.Load("kept", 0), 4);
        EXPECT_TRUE(store.Save("kept", 5));
    }
    EXPECT_EQ(StoreTest::ReadFile(wal.string() + ".corrupt-1"),
              "no log at all, but bytes a crash will not leave");
    LogCapture log;
    SaveStore store(_folder.Path());
    EXPECT_EQ(store.Load("kept", 0), 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreFileTest, ReadOnlyOpeningReadsTheValuesAndNeverTouchesTheFolder)
{
    {
        SaveStore store(_folder.Path());
        store.Save("kept", 4);
    }
    const std::string before = StoreTest::ReadFile(File());
    {
        LogCapture log;
        SaveStore store;
        EXPECT_TRUE(store.OpenReadOnly(_folder.Path()));
        EXPECT_EQ(store.Load("kept", 0), 4);
        // False means that the value did not reach the file, not that it was refused: the next
        // Load gives 5.
        EXPECT_FALSE(store.Save("kept", 5));
        EXPECT_EQ(store.Load("kept", 0), 5);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(StoreTest::ReadFile(File()), before);
    // The 5 lived only in the read-only store's memory. This temporary store is gone at the end of
    // the statement, before the file is overwritten below.
    EXPECT_EQ(SaveStore(_folder.Path()).Load("kept", 0), 4);

    // A damaged file stays where it is.
    StoreTest::WriteFile(File(), "damaged");
    SaveStore store;
    EXPECT_FALSE(store.OpenReadOnly(_folder.Path()));
    // Read-only opening reports the damage by returning false, without the move that an ordinary
    // opening makes.
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    EXPECT_EQ(StoreTest::ReadFile(File()), "damaged");
}

TEST_F(StoreFileTest, PreferenceStoreMovesItsOwnFileAside)
{
    const std::filesystem::path file = _folder.Path() / PreferenceStore::FileName;
    StoreTest::WriteFile(file, RandomBytes(1000));
    LogCapture log;
    PreferenceStore store(_folder.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("Preference store " + file.string() + " is not a database; moved aside to " +
                                 file.string() + ".corrupt-1",
                             LogLevel::Warning));
    EXPECT_EQ(store.GetInt("Stars", 0), 0);
}

TEST_F(StoreFileTest, EntriesOfUnknownTypeAreIgnoredButKept)
{
    {
        SaveStore store(_folder.Path());
        store.Save("good", 1);
    }
    {
        // A value out of an int's range and a type this build does not know, as a hand edit might leave.
        StoreTest::RawDatabase raw(File());
        // 4294967296 is 2^32: it fits SQLite's 64-bit integer but not a 32-bit int, where cutting
        // it down would give 0. Load must give the caller's default, 3, instead.
        raw.Execute("INSERT INTO entries VALUES ('big', 'int', 4294967296);"
                    "INSERT INTO entries VALUES ('odd', 'text', 1);");
    }
    LogCapture log;
    SaveStore store(_folder.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Load("good", 0), 1);
    EXPECT_EQ(store.Load("big", 3), 3);
    EXPECT_TRUE(log.Contains("ignoring entry \"big\"", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("ignoring entry \"odd\" with type \"text\"", LogLevel::Warning));
    // Single bad entries do not condemn the file: it stays in place and "good" is still read from
    // it.
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
}

TEST_F(StoreFileTest, UnusableFolderOrFileKeepsValuesInMemoryAndWarnsOnce)
{
    const struct
    {
        const char* name;
        // Sets up the obstacle under the root it is given and returns the folder the store is to
        // open.
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
        const char* problem;
    } cases[] = {
        {"folder below a file",
         [](const auto& root)
         {
             StoreTest::WriteFile(root / "blocker", "a file");
             return root / "blocker" / "data";
         },
         "cannot be created"},
        {"store file is a folder",
         [](const auto& root)
         {
             // The inner folder makes the obstacle non-empty, so a plain remove could not clear it
             // away.
             std::filesystem::create_directories(root / SaveStore::FileName / "inside");
             return root;
         },
         "cannot be used"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreTest::TempFolder folder;
        const std::filesystem::path dataDir = c.prepare(folder.Path());
        LogCapture log;
        SaveStore store(dataDir);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(c.problem, LogLevel::Warning));
        EXPECT_TRUE(log.Contains("values are kept in memory until the end of this run", LogLevel::Warning));
        // Both texts above must therefore be parts of the same line.
        EXPECT_EQ(log.Lines().size(), 1u) << "said once, when the store opened";
        // Cleared so that the emptiness check below covers just the saves, the batch's end and the
        // delete.
        log.Clear();

        EXPECT_FALSE(store.Save("Coins", 12));
        {
            SaveStore::Batch batch(store);
            EXPECT_FALSE(store.Save("Music", true));
            EXPECT_FALSE(store.Save("Volume", 0.5f));
        }
        store.Save("Coins", 13);
        // Unlike Save, DeleteKey gives true here although no file is behind the store.
        EXPECT_TRUE(store.DeleteKey("Music"));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store.Load("Coins", 0), 13);
        // 0.5 has an exact binary form, so comparing for equality is sound.
        EXPECT_EQ(store.Load("Volume", 0.0f), 0.5f);
        EXPECT_FALSE(store.HasKey("Music"));
    }
    // Nothing in the way was touched.
    StoreTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / SaveStore::FileName / "inside");
    SaveStore store(folder.Path());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / SaveStore::FileName / "inside"));
}

TEST_F(StoreFileTest, LockedFileIsLeftAloneAndTheStoreKeepsToMemory)
{
    StoreTest::RawDatabase holder(File());
    // The transaction is left open on purpose: its exclusive lock lasts as long as `holder`, which
    // outlives the store declared after it.
    ASSERT_TRUE(holder.Execute("CREATE TABLE t (x); PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                               "INSERT INTO t VALUES (1);"));
    LogCapture log;
    SaveStore store(_folder.Path());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(
        "cannot be used (database is locked): values are kept in memory until the end of this run",
        LogLevel::Warning));
    // A lock is no sign of damage; moving the file would pull it away from the connection using
    // it.
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    store.Save("k", 1);
    EXPECT_EQ(store.Load("k", 0), 1);
}

TEST_F(StoreFileTest, WriteFailureMidRunKeepsEveryValueInMemory)
{
    SaveStore store(_folder.Path());
    store.Save("before", 1);
    StoreTest::RawDatabase holder(File());
    // Takes the write lock after the store has opened and saved once, so the failure comes in the
    // middle of its run.
    ASSERT_TRUE(holder.Execute("BEGIN IMMEDIATE; INSERT INTO entries VALUES ('holder', 'int', 0);"));

    LogCapture log;
    EXPECT_FALSE(store.Save("during", 2));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("Save store " + File().string() +
                                 " cannot be written (a save: database is locked): values are kept in "
                                 "memory until the end of this run",
                             LogLevel::Warning));
    // The first failure turns the store to memory for good, so this save adds no second warning.
    EXPECT_FALSE(store.Save("after", 3));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(store.Load("before", 0), 1);
    EXPECT_EQ(store.Load("during", 0), 2);
    EXPECT_EQ(store.Load("after", 0), 3);

    ASSERT_TRUE(holder.Execute("ROLLBACK"));
    // The rollback drops only the holder's own row. The 1 was committed before the lock; QueryInt
    // would give -1 if it were missing.
    EXPECT_EQ(holder.QueryInt("SELECT value FROM entries WHERE key = 'before'"), 1);
}

TEST_F(StoreFileTest, ReadOnlyFileStillGivesItsValues)
{
    namespace fs = std::filesystem;
    {
        SaveStore store(_folder.Path());
        store.Save("kept", 4);
    }
    fs::permissions(File(), fs::perms::owner_read);
    // Without write permission SQLite cannot create side files here; the execute bit is still
    // needed to reach the file by name.
    fs::permissions(_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Needed when the tests run as root, who would otherwise write despite the modes. Declared
        // first, so it outlasts the store.
        const StoreTest::FileModesBind modesBind;
        LogCapture log;
        SaveStore store(_folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        // An ASSERT, because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        // Start and end are matched separately, which leaves the reason in the parentheses open.
        EXPECT_TRUE(
            log.Lines()[0].text.starts_with("Save store " + File().string() + " cannot be written ("));
        EXPECT_TRUE(log.Lines()[0].text.ends_with(
            "): its values are read; saves are kept in memory until the end of this run"));
        EXPECT_EQ(store.Load("kept", 0), 4);
        EXPECT_FALSE(store.Save("kept", 5));
        EXPECT_EQ(store.Load("kept", 0), 5);
    }
    // Write permission has to return before the store is opened normally again and before the
    // folder can be emptied.
    fs::permissions(_folder.Path(), fs::perms::owner_all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    SaveStore reopened(_folder.Path());
    EXPECT_EQ(reopened.Load("kept", 0), 4);
}
