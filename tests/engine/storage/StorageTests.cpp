/*
 * Checks the object that holds a save store and a preference store and opens both from one folder.
 * Until Open is called, both keep their values in memory; after it, each has its own file there,
 * and a second Storage opened on that folder reads the values back.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/StoreTestSupport.h"

#include <gtest/gtest.h>

using Engine::LogCapture;
using Engine::Storage;

TEST(Storage, RuntimeServiceKeepsToMemoryUntilPointedAtAFolder)
{
    LogCapture log;
    Engine::Runtime runtime;
    Storage& storage = runtime.Service<Storage>();
    EXPECT_FALSE(storage.Saves().IsPersistent());
    EXPECT_FALSE(storage.Preferences().IsPersistent());
    // The same key with different values shows that the two stores do not share entries.
    storage.Saves().Save("k", 1);
    storage.Preferences().SetInt("k", 2);
    EXPECT_EQ(storage.Saves().Load("k", 0), 1);
    EXPECT_EQ(storage.Preferences().GetInt("k", 0), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Storage, OpenPointsBothStoresAtTheirFilesInTheFolder)
{
    StoreTest::TempFolder folder;
    {
        Storage storage;
        ASSERT_TRUE(storage.Open(folder.Path()));
        EXPECT_EQ(storage.DataDir(), folder.Path());
        EXPECT_EQ(storage.Saves().Path(), folder.Path() / "save.db");
        EXPECT_EQ(storage.Preferences().Path(), folder.Path() / "prefs.db");
        storage.Saves().Save("Coins", 10);
        storage.Preferences().SetInt("Stars", 2);
    }
    Storage storage;
    storage.Open(folder.Path());
    EXPECT_EQ(storage.Saves().Load("Coins", 0), 10);
    EXPECT_EQ(storage.Preferences().GetInt("Stars", 0), 2);
}
