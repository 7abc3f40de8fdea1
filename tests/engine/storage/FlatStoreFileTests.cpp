// The store file of builds without SQLite (the browser's). These tests run natively and, in the web
// check, as WebAssembly under node.

#include "engine/core/Compat.h"
#include "engine/log/Log.h"
#include "engine/storage/FlatStoreFile.h"
#include "engine/storage/Storage.h"
#include "tests/support/TempFolder.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

using Engine::FlatStoreFile;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StoreValueType;

namespace
{
constexpr const char* FileName = "save.db";

// Binary mode keeps the bytes as they are, without line-end translation. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so writing an empty string leaves a file of 0 bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The common reflected CRC-32, worked out bit by bit here and not borrowed from the store, so an
// error in the store's own checksum shows up as a mismatch. Empty input gives 0, since the start
// value and the final inversion cancel out.
std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
    {
        // Without the cast a byte from 0x80 up could be a negative char and would also flip the
        // upper 24 bits.
        c ^= static_cast<unsigned char>(b);
        // Takes the lowest bit first; the polynomial is mixed in only when the bit shifted out is
        // 1.
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the machine's own order: 1000, which is 0x3E8, becomes E8 03 00 00.
std::string U32(std::uint32_t value)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
    return out;
}

// A file laid out as the store writes one: header, `body` (the entries) and the checksum.
std::string StoreBytes(std::uint32_t version, std::uint32_t count, const std::string& body)
{
    // The header takes 12 bytes: 4 of magic, 4 of version and 4 of entry count. The checksum
    // covers the header as well as the body, so a changed version or count is noticed too.
    std::string bytes = "KSTR" + U32(version) + U32(count) + body;
    return bytes + U32(Crc32(bytes));
}

// Key length, key, one type byte and four value bytes. "Coins" therefore takes 4 + 5 + 1 + 4 = 14
// bytes. Neither the type nor the key length is checked, so tests can build entries the store
// would not write.
std::string EntryBytes(const std::string& key, std::uint8_t type, std::uint32_t value)
{
    return U32(static_cast<std::uint32_t>(key.size())) + key + static_cast<char>(type) + U32(value);
}

// Gives each test its own empty folder and names the files a store may put there: the store
// itself, a new file not yet renamed into place, and damaged files moved aside. Stores opened on
// the folder one after another stand for successive runs of the game.
class FlatStoreFileTest : public testing::Test
{
protected:
    std::filesystem::path File() const { return _folder.Path() / FileName; }
    // Numbered from 1; a number already taken is skipped, so the second damaged file becomes
    // .corrupt-2.
    std::filesystem::path Aside(int n) const
    {
        std::filesystem::path path = File();
        path += ".corrupt-" + std::to_string(n);
        return path;
    }
    // A commit writes this file in full and then renames it over the store, so it exists only
    // while a commit is under way or after one was stopped.
    std::filesystem::path Fresh() const
    {
        std::filesystem::path path = File();
        path += ".new";
        return path;
    }
    // Opens a store on the fixture's folder, as a later run of the game would.
    bool Open(FlatStoreFile& store) const { return store.Open(_folder.Path(), FileName); }
    // Returns `missing` both for an absent key and for a type mismatch. The default of -999 is not
    // a payload used in these tests.
    static std::int64_t Read(const FlatStoreFile& store, const std::string& key, StoreValueType type,
                             std::int64_t missing = -999)
    {
        std::int64_t payload = 0;
        return store.TryRead(key, type, payload) ? payload : missing;
    }

    Testing::TempFolder _folder;
};
} // namespace

TEST_F(FlatStoreFileTest, EveryTypeAndEveryKeyReadsBackExactlyInALaterRun)
{
    // Payloads are compared as integers, so float entries are checked bit by bit. That tells -0.0
    // from 0.0 and keeps the NaN's payload comparable, where a float comparison would treat the
    // zeros as equal and the NaN as unequal to itself. Keys must keep their length too: the one
    // with the zero byte is 10 characters long and would collide with "nul" if it were cut there.
    const struct
    {
        std::string key;
        StoreValueType type;
        std::int64_t payload;
    } entries[] = {
        {"int zero", StoreValueType::Int, 0},
        {"int min", StoreValueType::Int, std::numeric_limits<std::int32_t>::min()},
        {"int max", StoreValueType::Int, std::numeric_limits<std::int32_t>::max()},
        {"int minus one", StoreValueType::Int, -1},
        {"yes", StoreValueType::Bool, 1},
        {"no", StoreValueType::Bool, 0},
        {"minus zero", StoreValueType::Float, std::bit_cast<std::uint32_t>(-0.0f)},
        {"nan payload", StoreValueType::Float, 0x7fc12345},
        {"max float", StoreValueType::Float, std::bit_cast<std::uint32_t>(FLT_MAX)},
        {"", StoreValueType::Int, 5},
        {std::string("nul\0inside", 10), StoreValueType::Int, 6},
        {"nul", StoreValueType::Int, 7},
        {"Ünïcødé ключ 鍵 🎮", StoreValueType::Int, 8},
        {std::string(4096, 'k'), StoreValueType::Int, 9},
        {"KEY", StoreValueType::Int, 10},
        {"key", StoreValueType::Int, 11},
    };
    {
        // The inner scope ends this store before the next one opens, so the values below can only
        // come from the file.
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& e : entries)
            EXPECT_TRUE(store.Write(e.key, e.type, e.payload));
        // A later save replaces both the value and its type.
        store.Write("int zero", StoreValueType::Int, 3);
        store.Write("int zero", StoreValueType::Int, 0);
        // Goes from Bool to Int and back, so the last write must win for the type as well as the
        // value.
        store.Write("yes", StoreValueType::Int, 1);
        store.Write("yes", StoreValueType::Bool, 1);
    }
    LogCapture log;
    FlatStoreFile store("Save store");
    ASSERT_TRUE(Open(store));
    // Rewriting a key replaces its entry, so the repeated saves above add nothing to the count.
    EXPECT_EQ(store.Count(), std::size(entries));
    for (const auto& e : entries)
        EXPECT_EQ(Read(store, e.key, e.type), e.payload) << Engine::Log::EscapeControl(e.key);
    EXPECT_FALSE(store.Contains("with"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(Fresh())) << "every commit is renamed into place";
}

TEST_F(FlatStoreFileTest, TypeMismatchAndRemovalsHoldInALaterRun)
{
    {
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        store.Write("flag", StoreValueType::Bool, 1);
        store.Write("gone", StoreValueType::Int, 1);
        EXPECT_TRUE(store.Remove("gone"));
        // Remove reports whether a value was there, so a second removal is false, as it is for a
        // key that was never saved.
        EXPECT_FALSE(store.Remove("gone"));
        EXPECT_FALSE(store.Remove("never"));
    }
    FlatStoreFile store("Save store");
    ASSERT_TRUE(Open(store));
    EXPECT_FALSE(store.Contains("gone"));
    LogCapture log;
    // A mismatch counts as a miss and warns, but leaves the entry alone: the read as a bool
    // further down still gives 1.
    EXPECT_EQ(Read(store, "flag", StoreValueType::Int), -999);
    EXPECT_TRUE(
        log.Contains("Save store: key \"flag\" holds a bool, not an int; the caller's default is used",
                     LogLevel::Warning));
    EXPECT_EQ(Read(store, "flag", StoreValueType::Bool), 1);
}

TEST_F(FlatStoreFileTest, BatchLeavesTheFileAsItWasUntilTheOutermostEnds)
{
    FlatStoreFile store("Save store");
    ASSERT_TRUE(Open(store));
    store.Write("before", StoreValueType::Int, 1);
    // The reference for the checks below: as long as the outer batch is open, the file must stay
    // equal to these bytes byte for byte.
    const std::string committed = ReadBytes(File());
    {
        store.BeginBatch();
        store.Write("a", StoreValueType::Int, 1);
        // Batches nest. Only the end that brings the depth back to 0 commits.
        store.BeginBatch();
        store.Write("b", StoreValueType::Int, 2);
        EXPECT_TRUE(store.Remove("before"));
        store.EndBatch();
        // The inner end joined the outer batch: the file is untouched, this process sees the values.
        EXPECT_EQ(ReadBytes(File()), committed);
        EXPECT_EQ(Read(store, "b", StoreValueType::Int), 2);
        EXPECT_FALSE(store.Contains("before"));
        // A second store has no share in the first one's memory, so it shows what another run
        // would find now. Opening read-only keeps it from disturbing the file in the middle of the
        // batch.
        FlatStoreFile other("Save store");
        ASSERT_TRUE(other.OpenReadOnly(_folder.Path(), FileName));
        EXPECT_TRUE(other.Contains("before"));
        EXPECT_FALSE(other.Contains("a"));
        store.EndBatch();
    }
    FlatStoreFile later("Save store");
    ASSERT_TRUE(later.OpenReadOnly(_folder.Path(), FileName));
    // The two are a and b. The removal of "before" was part of the batch and took effect with it.
    EXPECT_EQ(later.Count(), 2u);
    EXPECT_EQ(Read(later, "a", StoreValueType::Int), 1);
    EXPECT_FALSE(later.Contains("before"));

    // Closing inside a batch commits it.
    store.BeginBatch();
    store.Write("closed", StoreValueType::Int, 3);
    // Depth 1 is still open here. Close commits it, and the store reopened below starts at depth
    // 0.
    store.Close();
    FlatStoreFile reopened("Save store");
    ASSERT_TRUE(Open(reopened));
    EXPECT_EQ(Read(reopened, "closed", StoreValueType::Int), 3);
    EXPECT_EQ(reopened.BatchDepth(), 0);

    // Open is refused inside a batch and the batch's values still reach the file.
    LogCapture log;
    reopened.BeginBatch();
    reopened.Write("k", StoreValueType::Int, 4);
    // A refused Open must leave the current store and its batch as they were, so the EndBatch
    // after it still has a file to commit to.
    EXPECT_FALSE(Open(reopened));
    EXPECT_TRUE(log.Contains("while a batch is open", LogLevel::Warning));
    reopened.EndBatch();
    FlatStoreFile last("Save store");
    ASSERT_TRUE(last.OpenReadOnly(_folder.Path(), FileName));
    EXPECT_EQ(Read(last, "k", StoreValueType::Int), 4);
}

TEST_F(FlatStoreFileTest, LeftoverOfAStoppedCommitIsDroppedAndTheLastCommitRead)
{
    {
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        store.Write("Coins", StoreValueType::Int, 12);
    }
    // A run stopped while writing its next commit leaves half a new file beside the store.
    WriteBytes(Fresh(), ReadBytes(File()).substr(0, 9));
    LogCapture log;
    FlatStoreFile store("Save store");
    ASSERT_TRUE(Open(store));
    EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 12);
    EXPECT_FALSE(std::filesystem::exists(Fresh()));
    // A stopped commit loses nothing that was reported as saved, so it is cleaned up without a
    // message.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FlatStoreFileTest, DamagedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty)
{
    // 12 bytes of header, 14 of entry and 4 of checksum make 30 in all; the damaged variants below
    // are cut from or altered in these.
    const std::string valid = StoreBytes(1, 1, EntryBytes("Coins", 0, 12));
    std::string flipped = valid;
    // Byte 14 is the third byte of the key length, so the flip turns 5 into 65541. The expected
    // problem is the checksum and not an entry running past the end, so the checksum must be
    // tested before any length is used.
    flipped[14] = static_cast<char>(flipped[14] ^ 0x01);
    // The cases follow the order of the checks: magic, size, then checksum and entries. Cutting 6
    // bytes leaves 24, whose last 4 are then taken for the checksum and do not match. The cases
    // made with StoreBytes carry a correct checksum, because otherwise they would be refused
    // before the version or entry check they are meant for is reached.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"random bytes", "\x13\x99not a store at all", "is not a store file"},
        {"an SQLite database", std::string("SQLite format 3\0", 16) + std::string(100, '\0'),
         "is not a store file"},
        {"cut inside its header", valid.substr(0, 10), "is corrupt (it is cut short)"},
        {"cut inside an entry", valid.substr(0, valid.size() - 6),
         "is corrupt (its checksum does not match its contents)"},
        {"one bit changed", flipped, "is corrupt (its checksum does not match its contents)"},
        {"newer format", StoreBytes(2, 0, ""), "has format version 2, newer than this build reads (1)"},
        {"entry longer than the file", StoreBytes(1, 1, U32(1000) + "abc"),
         "is corrupt (entry 1 runs past its end)"},
        {"more entries counted than held", StoreBytes(1, 2, EntryBytes("a", 0, 1)),
         "is corrupt (entry 2 runs past its end)"},
        {"bytes after the last entry", StoreBytes(1, 1, EntryBytes("a", 0, 1) + "xyz"),
         "is corrupt (it holds bytes after its last entry)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the file moved aside has number 1 every time.
        Testing::TempFolder folder;
        const std::filesystem::path file = folder.Path() / FileName;
        WriteBytes(file, c.bytes);
        LogCapture log;
        FlatStoreFile store("Save store");
        // Damage does not make opening fail: once the file is out of the way, the store is empty
        // but can save, as the write and the later run below confirm.
        EXPECT_TRUE(store.Open(folder.Path(), FileName));
        EXPECT_TRUE(log.Contains("Save store " + file.string() + " " + c.problem + "; moved aside to " +
                                     file.string() + ".corrupt-1; starting from defaults",
                                 LogLevel::Warning));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(ReadBytes(folder.Path() / (std::string(FileName) + ".corrupt-1")), c.bytes)
            << "the damaged file is kept as it was";
        EXPECT_TRUE(store.Write("k", StoreValueType::Int, 1));
        FlatStoreFile later("Save store");
        ASSERT_TRUE(later.Open(folder.Path(), FileName));
        EXPECT_EQ(Read(later, "k", StoreValueType::Int), 1);
    }

    // A second damaged file never replaces the first one moved aside.
    WriteBytes(Aside(1), "earlier");
    WriteBytes(File(), "garbage");
    // Number 1 is occupied by the file written above, so this one has to go to number 2 and leave
    // the first untouched.
    FlatStoreFile store("Preference store");
    EXPECT_TRUE(Open(store));
    EXPECT_EQ(ReadBytes(Aside(1)), "earlier");
    EXPECT_EQ(ReadBytes(Aside(2)), "garbage");
}

TEST_F(FlatStoreFileTest, EmptyFileWarnsAndStartsFromDefaults)
{
    WriteBytes(File(), "");
    LogCapture log;
    FlatStoreFile store("Save store");
    EXPECT_TRUE(Open(store));
    EXPECT_TRUE(log.Contains("Save store " + File().string() + " is empty (0 bytes); starting from defaults",
                             LogLevel::Warning));
    // An empty file holds nothing worth keeping, so it is not moved aside, unlike a damaged one.
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    EXPECT_TRUE(store.Write("k", StoreValueType::Int, 1));
}

TEST_F(FlatStoreFileTest, EntryOfUnknownTypeIsIgnoredButKeptUntilItsKeyIsSaved)
{
    // The checksum and count are right, so the file as a whole is accepted. Type 7 is unknown, and
    // "odd bool" has a known type but the value 2, where a bool may only hold 0 or 1. Just these
    // two entries are ignored, each with its own warning.
    WriteBytes(File(), StoreBytes(1, 3,
                                  EntryBytes("future", 7, 99) + EntryBytes("odd bool", 1, 2) +
                                      EntryBytes("Coins", 0, 12)));
    {
        LogCapture log;
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        EXPECT_TRUE(log.Contains("Save store " + File().string() +
                                     ": ignoring entry \"future\" with type \"7\" and an unreadable value",
                                 LogLevel::Warning));
        EXPECT_TRUE(log.Contains("ignoring entry \"odd bool\" with type \"1\"", LogLevel::Warning));
        // An ignored entry is hidden from callers, although the store goes on carrying it.
        EXPECT_FALSE(store.Contains("future"));
        EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 12);
        // A commit writes the whole file anew, so the ignored entries survive only if the store
        // writes them back too.
        store.Write("Coins", StoreValueType::Int, 13);
    }
    {
        // Still in the file after a commit of this run.
        LogCapture log;
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        // Both warnings come again, which proves that the two entries were carried through the
        // last commit.
        EXPECT_EQ(log.Count("ignoring entry"), 2u);
        EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 13);
        // Saving under the same key replaces the unreadable entry, so the file never holds two
        // entries for "future".
        store.Write("future", StoreValueType::Int, 1);
        // False because there was no readable value to remove, yet the ignored entry is dropped:
        // the next run opens without a warning.
        EXPECT_FALSE(store.Remove("odd bool"));
    }
    LogCapture log;
    FlatStoreFile store("Save store");
    ASSERT_TRUE(Open(store));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Read(store, "future", StoreValueType::Int), 1);
    // "Coins" and "future"; "odd bool" is gone from the file.
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(FlatStoreFileTest, ReadOnlyOpeningReadsTheValuesAndNeverTouchesTheFolder)
{
    {
        FlatStoreFile store("Save store");
        ASSERT_TRUE(Open(store));
        store.Write("Coins", StoreValueType::Int, 12);
    }
    const std::string before = ReadBytes(File());
    {
        LogCapture log;
        FlatStoreFile store("Save store");
        ASSERT_TRUE(store.OpenReadOnly(_folder.Path(), FileName));
        // Not persistent by request and not through a failure, so saves return false and stay in
        // memory without the warning that a failed Open gives.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 12);
        EXPECT_FALSE(store.Write("Coins", StoreValueType::Int, 13));
        // The value is changed for this store only; the comparison with the earlier bytes below
        // shows that the file was not.
        EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 13);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(ReadBytes(File()), before);

    WriteBytes(File(), "garbage");
    FlatStoreFile store("Save store");
    // Where Open would move a damaged file aside and start empty, the read-only opening just
    // fails, because renaming would change the folder.
    EXPECT_FALSE(store.OpenReadOnly(_folder.Path(), FileName));
    EXPECT_EQ(ReadBytes(File()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    Testing::TempFolder empty;
    // A missing folder is a plain failure here and is not created on the way.
    EXPECT_FALSE(store.OpenReadOnly(empty.Path() / "missing", FileName));
    EXPECT_FALSE(std::filesystem::exists(empty.Path() / "missing"));
}

TEST_F(FlatStoreFileTest, UnusableFolderOrFileKeepsValuesInMemoryAndWarnsOnce)
{
    // `prepare` receives the case's temporary folder, sets up the obstacle in it and returns the
    // path to open: a folder whose parent is a regular file, a folder where the store file should
    // be, or an empty path for no known folder.
    const struct
    {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
        const char* problem;
    } cases[] = {
        {"folder below a file",
         [](const auto& root)
         {
             WriteBytes(root / "blocker", "a file");
             return root / "blocker" / "data";
         },
         "cannot be created"},
        {"store file is a folder",
         [](const auto& root)
         {
             std::filesystem::create_directories(root / FileName / "inside");
             return root;
         },
         "cannot be used"},
        {"no folder known", [](const auto&) { return std::filesystem::path(); }, "no data folder is known"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::TempFolder folder;
        const std::filesystem::path dataDir = c.prepare(folder.Path());
        LogCapture log;
        FlatStoreFile store("Save store");
        EXPECT_FALSE(store.Open(dataDir, FileName));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(c.problem, LogLevel::Warning));
        EXPECT_TRUE(log.Contains("values are kept in memory until the end of this run", LogLevel::Warning));
        EXPECT_EQ(log.Lines().size(), 1u) << "said once, when the store opened";
        // Clears the opening's warning, so the check further down sees only what the saves and the
        // batch log, which must be nothing.
        log.Clear();

        EXPECT_FALSE(store.Write("Coins", StoreValueType::Int, 12));
        store.BeginBatch();
        EXPECT_FALSE(store.Write("Music", StoreValueType::Bool, 1));
        store.EndBatch();
        // Remove answers for the values in memory, so it is true although nothing could be written
        // to disk.
        EXPECT_TRUE(store.Remove("Music"));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Read(store, "Coins", StoreValueType::Int), 12);
    }
}

#if defined(KESTRUNE_STORE_FLAT)
// Builds without SQLite: the game's stores are the flat file, with the desktop's calls.
TEST_F(FlatStoreFileTest, TheGamesStoresKeepTheirValuesInFlatFiles)
{
    {
        Engine::Storage storage;
        ASSERT_TRUE(storage.Open(_folder.Path()));
        // Declared after storage, so it is destroyed first and the batch ends while its store
        // still exists. The preference saved below goes to the other store and is not part of this
        // batch.
        Engine::SaveStore::Batch batch(storage.Saves());
        storage.Saves().Save("CurrentLevelKey", 2);
        storage.Saves().Save("SaveItemKeyBoolMusic", false);
        storage.Saves().Save("SaveItemKeyFloatVolume", 0.25f);
        storage.Preferences().SetInt("StarsLevel 1", 3);
    }
    // The file starts with the flat format's magic, which shows that the flat store wrote it and
    // not SQLite.
    EXPECT_EQ(ReadBytes(_folder.Path() / "save.db").substr(0, 4), "KSTR");
    Engine::Storage storage;
    ASSERT_TRUE(storage.Open(_folder.Path()));
    // Each default differs from the value saved, so a lost key cannot pass for a kept one. 0.25 is
    // exact in binary, so the float can be compared for equality.
    EXPECT_EQ(storage.Saves().Load("CurrentLevelKey", 1), 2);
    EXPECT_FALSE(storage.Saves().Load("SaveItemKeyBoolMusic", true));
    EXPECT_EQ(storage.Saves().Load("SaveItemKeyFloatVolume", 1.0f), 0.25f);
    EXPECT_EQ(storage.Preferences().GetInt("StarsLevel 1", 0), 3);
}
#endif
