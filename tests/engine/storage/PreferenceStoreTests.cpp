/*
 * Checks that integer preferences written through one store object are still there for the next
 * one opened on the same folder. A test writes inside an inner scope, lets the store's destructor
 * run at the closing brace, then builds a second store on the same temporary folder to play a
 * later run of the program. Where the log matters, the LogCapture is created before that second
 * store, so messages raised while opening count too.
 */
#include "engine/log/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;

namespace
{
class PreferenceStoreTest : public testing::Test
{
protected:
    StoreTest::TempFolder _folder;
};
} // namespace

TEST_F(PreferenceStoreTest, IntegersReadBackInALaterRunAndMissingKeysGiveTheDefault)
{
    const struct
    {
        const char* key;
        int value;
    } cases[] = {{"StarsLevel 1", 3},
                 {"CurrentLevelKeyPlayer", 0},
                 {"CurrentXpKeyPlayer", -12},
                 {"min", std::numeric_limits<int>::min()},
                 {"max", std::numeric_limits<int>::max()}};
    {
        PreferenceStore store(_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& c : cases)
            EXPECT_TRUE(store.SetInt(c.key, c.value));
        // Goes through 2 and back to 3, so a store that kept the intermediate value would fail the
        // loop after reopening.
        store.SetInt("StarsLevel 1", 2);
        store.SetInt("StarsLevel 1", 3);
    }
    LogCapture log;
    PreferenceStore store(_folder.Path());
    EXPECT_EQ(store.Path(), _folder.Path() / PreferenceStore::FileName);
    for (const auto& c : cases)
    {
        EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        // 99 is none of the stored values, so the fallback cannot pass for a stored one, not even
        // for the key that holds 0.
        EXPECT_EQ(store.GetInt(c.key, 99), c.value) << c.key;
    }
    EXPECT_EQ(store.GetInt("StarsLevel 2", 0), 0);
    EXPECT_EQ(store.GetInt("StarsLevel 2", -5), -5);
    EXPECT_FALSE(store.HasKey("StarsLevel 2"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, DeleteKeyLastsIntoTheNextRun)
{
    {
        PreferenceStore store(_folder.Path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        EXPECT_TRUE(store.DeleteKey("a"));
        // The result tells whether a key was removed, so the second call finds nothing and returns
        // false.
        EXPECT_FALSE(store.DeleteKey("a"));
    }
    PreferenceStore store(_folder.Path());
    EXPECT_EQ(store.GetInt("a", 0), 0);
    EXPECT_EQ(store.GetInt("b", 0), 2);
}

TEST_F(PreferenceStoreTest, EntryThatIsNotAnIntegerGetsDefaultAndWarning)
{
    // The same file layout serves both stores, so a non-integer row can only come from outside.
    {
        PreferenceStore store(_folder.Path());
        store.SetInt("x", 1);
    }
    {
        StoreTest::RawDatabase raw(_folder.Path() / PreferenceStore::FileName);
        // The stored 1 differs from the default 4 used below, so reading the bool row as an int
        // would show up.
        ASSERT_TRUE(raw.Execute("INSERT INTO entries VALUES ('Flag', 'bool', 1)"));
    }
    LogCapture log;
    PreferenceStore store(_folder.Path());
    EXPECT_EQ(store.GetInt("Flag", 4), 4);
    EXPECT_TRUE(log.Contains("Preference store: key \"Flag\" holds a bool, not an int", LogLevel::Warning));
}
