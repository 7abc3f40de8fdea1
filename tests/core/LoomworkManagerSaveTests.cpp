/*
 * Checks which values the framework saves and what the next run reads back. Values are changed
 * through the modules, a save is caused by focus loss or quitting, and the stored keys are
 * inspected. Restart and a new load of the splash scene then stand for the next run, with the data
 * folder carrying the values across.
 */
#include "engine/app/Application.h"
#include "tests/core/FrameworkFixture.h"

using namespace CoreTesting;

class LoomworkManagerSaveTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        options.withModules = true;
    }
    bool Stored(std::string_view key) { return Stores().Saves().HasKey(key); }
    Loomwork::Modules::ColorSystem::ColorManager& Colors()
    {
        return *Loomwork::Modules::ColorSystem::ColorManager::Instance();
    }
};

TEST_F(LoomworkManagerSaveTest, FocusLossWritesTheChangedValuesOnlyAndTheNextRunReadsThemBack)
{
    UseDataFolder();
    LoadNow("Splash");
    modules->money->Add(5);
    modules->counter->SetValue(7);
    Colors().NextPalette();
    Levels()->WinCurrentLevel();

    runtime->App().SetFocus(false);
    // These belong to the values changed above; the diamond wallet and the best score were left
    // alone, so their keys must be absent.
    for (const char* key : {"CurrentWalletValueMoney", "SaveItemKeyIntCounter", "CurrentPaletteIndexKey",
                            "CurrentLevelKey", "CurrentContinuesLevelKey"})
        EXPECT_TRUE(Stored(key)) << key;
    for (const char* key : {"CurrentWalletValueDiamond", "BestScoreKeyMain"})
        EXPECT_FALSE(Stored(key)) << key;

    // A second save writes only what changed since, and the level counters, which it always writes.
    runtime->App().SetFocus(true);
    // With the keys deleted, a key that exists after the next save must have been written by that
    // save.
    Stores().Saves().DeleteKey("CurrentWalletValueMoney");
    Stores().Saves().DeleteKey("CurrentLevelKey");
    runtime->App().SetFocus(false);
    EXPECT_FALSE(Stored("CurrentWalletValueMoney"));
    EXPECT_TRUE(Stored("CurrentLevelKey"));

    modules->money->Add(1);
    runtime->App().Quit();
    EXPECT_TRUE(Stored("CurrentWalletValueMoney"));

    Restart();
    LoadNow("Splash");
    // The wallet starts at 10, and 10 + 5 + 1 = 16.
    EXPECT_EQ(modules->money->CurrentAmount(), 16);
    EXPECT_EQ(modules->diamond->CurrentAmount(), 0);
    EXPECT_EQ(modules->counter->CurrentValue(), 7);
    EXPECT_EQ(Colors().CurrentPaletteIndex(), 1);
    EXPECT_EQ(Levels()->CurrentLevelIndex(), 2);
    EXPECT_EQ(Levels()->CurrentContinuesLevelIndex(), 2);
}

TEST_F(LoomworkManagerSaveTest, ValuesChangedSinceTheLastSaveAreLostWithoutOne)
{
    UseDataFolder();
    LoadNow("Splash");
    modules->money->Add(5);
    Restart();
    LoadNow("Splash");
    // The unsaved 5 is gone, leaving the starting 10.
    EXPECT_EQ(modules->money->CurrentAmount(), 10);
}
