/*
 * Checks how ints, floats and bools are saved, read back, replaced, deleted and grouped into
 * batches. Tests about lasting values write in an inner scope and reopen the same folder with a
 * second store, so the answers come from the file. Tests about commit timing keep the store open
 * and look at the file through a separate raw connection, which sees only committed rows. A
 * LogCapture shows which reads must stay silent and which must warn.
 */
#include "engine/log/Log.h"
#include "engine/storage/SaveStore.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SaveStore;

namespace
{
class SaveStoreTest : public testing::Test
{
protected:
    // The path the store opens inside the folder, for tests that connect to the same database
    // directly.
    std::filesystem::path File() const { return _folder.Path() / SaveStore::FileName; }

    StoreTest::TempFolder _folder;
};
} // namespace

TEST_F(SaveStoreTest, EachTypeReadsBackExactlyInALaterRun)
{
    const int ints[] = {0,        1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                        123456789};
    // Values that a conversion through text or a plain comparison could lose: negative zero, the
    // smallest denormal, both infinities, and a quiet NaN whose low bits 0x12345 are a payload.
    const float floats[] = {0.0f,      -0.0f,     1.5f,
                            -3.25e-7f, FLT_MAX,   std::numeric_limits<float>::denorm_min(),
                            INFINITY,  -INFINITY, std::bit_cast<float>(0x7fc12345u)};
    {
        SaveStore store(_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (int i = 0; i < std::ssize(ints); ++i)
            EXPECT_TRUE(store.Save("int" + std::to_string(i), ints[i]));
        for (int i = 0; i < std::ssize(floats); ++i)
            EXPECT_TRUE(store.Save("float" + std::to_string(i), floats[i]));
        EXPECT_TRUE(store.Save("yes", true));
        EXPECT_TRUE(store.Save("no", false));
    }
    LogCapture log;
    SaveStore store(_folder.Path());
    // The key is rebuilt from the index, as when saving. 42 is in neither table, so a lost entry
    // cannot look like a stored one.
    for (int i = 0; i < std::ssize(ints); ++i)
        EXPECT_EQ(store.Load("int" + std::to_string(i), 42), ints[i]) << i;
    // Compared by bit pattern: -0 and the NaN payload must survive, not just the numeric value.
    for (int i = 0; i < std::ssize(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Load("float" + std::to_string(i), 42.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << i;
    // Each default is the opposite of the saved bool, so falling back to it fails the check.
    EXPECT_TRUE(store.Load("yes", false));
    EXPECT_FALSE(store.Load("no", true));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, KeyNeverSavedReadsAsTheCallersDefault)
{
    SaveStore store(_folder.Path());
    store.Save("other", 3);
    LogCapture log;
    // Asking for the same key with different defaults shows that the result follows the argument
    // and that an earlier miss leaves nothing behind. The capture expects no lines, because a
    // missing key is a normal case, unlike a type mismatch.
    EXPECT_EQ(store.Load("missing", 17), 17);
    EXPECT_EQ(store.Load("missing", -4), -4);
    EXPECT_TRUE(store.Load("missing", true));
    EXPECT_FALSE(store.Load("missing", false));
    EXPECT_EQ(store.Load("missing", 2.5f), 2.5f);
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(store.HasKey("other"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, LaterSaveReplacesValueAndType)
{
    {
        SaveStore store(_folder.Path());
        store.Save("k", 5);
        store.Save("k", 6);
        // The same key goes from int to bool. If the second save replaced only the value and left
        // the row marked as an int, the load below would return its default, false.
        store.Save("flag", 1);
        store.Save("flag", true);
    }
    SaveStore store(_folder.Path());
    EXPECT_EQ(store.Load("k", 0), 6);
    EXPECT_TRUE(store.Load("flag", false));
}

TEST_F(SaveStoreTest, TypeMismatchGetsDefaultAndWarningNamingTheKey)
{
    // Names the type for both sides of a case, so that one table covers the six pairs of differing
    // types.
    enum Kind
    {
        Int,
        Bool,
        Float
    };
    const struct
    {
        Kind saved, loaded;
        const char* words;
    } cases[] = {{Int, Bool, "holds an int, not a bool"},   {Int, Float, "holds an int, not a float"},
                 {Bool, Int, "holds a bool, not an int"},   {Bool, Float, "holds a bool, not a float"},
                 {Float, Int, "holds a float, not an int"}, {Float, Bool, "holds a float, not a bool"}};
    {
        SaveStore store(_folder.Path());
        for (const auto& c : cases)
        {
            // The expected words make each key unique, so the six cases fill six separate entries.
            // The loading loop must build the key in exactly the same way.
            const std::string key = "Key " + std::string(c.words);
            switch (c.saved)
            {
            case Int:
                store.Save(key, 1);
                break;
            case Bool:
                store.Save(key, true);
                break;
            case Float:
                store.Save(key, 1.0f);
                break;
            }
        }
    }
    // Reopened, so the types come from the file, not from what this process saved.
    SaveStore store(_folder.Path());
    for (const auto& c : cases)
    {
        const std::string key = "Key " + std::string(c.words);
        LogCapture log;
        // Each stored value differs from the default, so a misread cannot pass as the default.
        bool gotDefault = false;
        switch (c.loaded)
        {
        case Int:
            gotDefault = store.Load(key, 77) == 77;
            break;
        case Bool:
            gotDefault = !store.Load(key, false);
            break;
        case Float:
            gotDefault = store.Load(key, 7.5f) == 7.5f;
            break;
        }
        EXPECT_TRUE(gotDefault) << c.words;
        // For the first case the expected text is "Key holds an int, not a bool" in quotes,
        // followed by: holds an int, not a bool. Matching key and words together ties the warning
        // to this entry.
        EXPECT_TRUE(log.Contains("\"" + key + "\" " + c.words, LogLevel::Warning)) << c.words;
        // A mismatched read leaves the entry in place; only the returned value falls back to the
        // default.
        EXPECT_TRUE(store.HasKey(key));
    }
}

TEST_F(SaveStoreTest, OddKeysAreStoredAsData)
{
    // Some keys are chosen as pairs: "nul\0inside" (10 bytes, hence the explicit length) next to
    // "nul" would collide if keys were cut at the zero byte, and "KEY" next to "key" would collide
    // if case were ignored.
    const std::string keys[] = {"with spaces",
                                "it's \"quoted\"",
                                "'; DROP TABLE x; --",
                                "'); DROP TABLE entries; --",
                                "Ünïcødé ключ 鍵 🎮",
                                "",
                                "%s%n%x",
                                std::string("nul\0inside", 10),
                                "nul",
                                std::string(4096, 'k'),
                                "KEY",
                                "key"};
    {
        SaveStore store(_folder.Path());
        // Each key stores its own index, so two keys that ended up in one row would make the
        // earlier one read back the later index.
        for (int i = 0; i < std::ssize(keys); ++i)
            ASSERT_TRUE(store.Save(keys[i], i));
    }
    SaveStore store(_folder.Path());
    for (int i = 0; i < std::ssize(keys); ++i)
        EXPECT_EQ(store.Load(keys[i], -1), i) << "key #" << i;
    // "with" is only the beginning of a stored key, so a prefix match would be caught here.
    EXPECT_EQ(store.Load("with", -1), -1);
    StoreTest::RawDatabase raw(File());
    // Twelve keys must give twelve rows: none merged, none dropped, and the table still there
    // after the keys that contain SQL.
    EXPECT_EQ(raw.QueryInt("SELECT count(*) FROM entries"), std::ssize(keys));
}

TEST_F(SaveStoreTest, DeleteKeyRemovesTheValueForLaterRuns)
{
    {
        SaveStore store(_folder.Path());
        store.Save("gone", 1);
        store.Save("kept", 2);
        EXPECT_TRUE(store.DeleteKey("gone"));
        EXPECT_FALSE(store.DeleteKey("gone"));
        EXPECT_FALSE(store.DeleteKey("never"));
        EXPECT_FALSE(store.HasKey("gone"));
    }
    SaveStore store(_folder.Path());
    EXPECT_FALSE(store.HasKey("gone"));
    // 9 is neither of the saved values, so the deleted key must give 9 while the kept one still
    // gives 2.
    EXPECT_EQ(store.Load("gone", 9), 9);
    EXPECT_EQ(store.Load("kept", 9), 2);
}

TEST_F(SaveStoreTest, SaveOutsideBatchIsCommittedWhenItReturns)
{
    SaveStore store(_folder.Path());
    // A second connection, opened while the store stays open, so what it reads cannot be the
    // result of closing the store.
    StoreTest::RawDatabase reader(File());
    store.Save("a", 11);
    EXPECT_EQ(reader.QueryInt("SELECT value FROM entries WHERE key = 'a'"), 11);
    store.DeleteKey("a");
    EXPECT_EQ(reader.QueryInt("SELECT count(*) FROM entries WHERE key = 'a'"), 0);
}

TEST_F(SaveStoreTest, NestedBatchesCommitTogetherWhenTheOutermostEnds)
{
    SaveStore store(_folder.Path());
    StoreTest::RawDatabase reader(File());
    // Counts rows through the other connection, so it shows what has been committed rather than
    // what this process has written so far.
    const auto committed = [&reader] { return reader.QueryInt("SELECT count(*) FROM entries"); };
    store.Save("before", 1);
    {
        SaveStore::Batch outer(store);
        store.Save("a", 1);
        {
            SaveStore::Batch inner(store);
            store.Save("b", 2);
            // Deletes a row committed before the batch. The reader must go on counting it until
            // the outer batch ends, which is why the count stays at 1.
            store.DeleteKey("before");
        }
        // The inner end joined the outer batch: nothing new is on disk yet, but this process sees it.
        EXPECT_EQ(committed(), 1);
        EXPECT_EQ(store.Load("b", 0), 2);
        EXPECT_FALSE(store.HasKey("before"));
        store.Save("c", 3);
        EXPECT_EQ(committed(), 1);
    }
    // "a", "b" and "c" arrive and "before" goes in one commit: 1 + 3 - 1 = 3.
    EXPECT_EQ(committed(), 3);
    EXPECT_EQ(reader.QueryInt("SELECT count(*) FROM entries WHERE key = 'before'"), 0);
    // With no batch left open, a save commits on its own again, which brings the count to 4.
    store.Save("after", 4);
    EXPECT_EQ(committed(), 4);
}

TEST_F(SaveStoreTest, StoreWithoutFolderKeepsValuesQuietly)
{
    LogCapture log;
    SaveStore store;
    EXPECT_FALSE(store.IsPersistent());
    // False here means that the value did not reach a file. It is still kept in memory, as the
    // load of 3 below shows.
    EXPECT_FALSE(store.Save("k", 3));
    {
        // Batches must also work without a file behind the store, so callers need not check for
        // persistence first.
        SaveStore::Batch batch(store);
        store.Save("f", 0.25f);
    }
    EXPECT_EQ(store.Load("k", 0), 3);
    EXPECT_EQ(store.Load("f", 0.0f), 0.25f);
    // Unlike Save, the delete returns true without a file, because the key was present in memory.
    EXPECT_TRUE(store.DeleteKey("k"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, OpenIsRefusedInsideABatch)
{
    SaveStore store(_folder.Path());
    LogCapture log;
    {
        SaveStore::Batch batch(store);
        store.Save("k", 1);
        // The refused call must leave the batch usable: the save made before it is still committed
        // at the end of the scope.
        EXPECT_FALSE(store.Open(_folder.Path()));
        EXPECT_TRUE(log.Contains("while a batch is open", LogLevel::Warning));
    }
    // The first store is still open here, so this second one can only find "k" if the end of the
    // batch committed it.
    SaveStore reopened(_folder.Path());
    EXPECT_EQ(reopened.Load("k", 0), 1);
}
