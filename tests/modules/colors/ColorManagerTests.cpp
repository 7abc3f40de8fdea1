/*
 * Checks how the colour manager picks, announces and stores the current palette. A helper builds
 * the palettes, hands their pointers to a manager component and runs its setup, which reads the
 * stored index; the tests then step or draw palettes and compare index, returned pointer and event
 * count. Anything a test wants loaded must be in the store before that setup. Two parameterised
 * suites cover very short lists and stored indices outside the list, and the last test carries an
 * index across two runs through a folder.
 */
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/colors/ColorManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

using Loomwork::Modules::ColorSystem::ColorManager;
using Loomwork::Modules::ColorSystem::ColorPalette;

namespace
{
// `count` palettes of one run, each with a player colour that tells it apart.
struct Palettes
{
    // The palettes live behind unique_ptr, so their addresses stay fixed while the vector grows
    // and the pointers in `list` remain valid. Palette 3, for example, gets 0.3 as its first
    // colour component.
    explicit Palettes(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            owned.push_back(std::make_unique<ColorPalette>());
            owned.back()->playerColor = Engine::Color(0.1f * static_cast<float>(i), 0, 0, 1);
            list.push_back(owned.back().get());
        }
    }
    // No range check: the index must be between 0 and count - 1.
    ColorPalette* operator[](int i) const { return list[static_cast<std::size_t>(i)]; }
    std::vector<std::unique_ptr<ColorPalette>> owned;
    std::vector<ColorPalette*> list;
};

// Only adds and fills the component. Setup is left to the caller, who may want to write to the
// store first. The manager receives pointers, not ownership, so `palettes` must stay alive while
// the manager is used.
ColorManager& AddManager(ModulesTest::GameRun& run, const Palettes& palettes)
{
    auto& manager = run.scene.CreateObject("Colors").AddComponent<ColorManager>();
    manager.palettes = palettes.list;
    return manager;
}

class ColorManagerTest : public testing::Test
{
protected:
    // A negative `storedIndex` writes nothing and leaves the store as it is. A test that needs a
    // negative index stored must therefore write it itself before calling this.
    ColorManager& SetUpWith(int paletteCount, int storedIndex = -1)
    {
        palettes = std::make_unique<Palettes>(paletteCount);
        if (storedIndex >= 0) run.Saves().Save("CurrentPaletteIndexKey", storedIndex);
        ColorManager& manager = AddManager(run, *palettes);
        manager.Setup(ModulesTest::Manager());
        return manager;
    }

    ModulesTest::GameRun run;
    std::unique_ptr<Palettes> palettes;
};
} // namespace

TEST_F(ColorManagerTest, SetupTakesInstanceAndTheStoredIndex)
{
    ColorManager& manager = SetUpWith(4, 2);
    EXPECT_EQ(ColorManager::Instance(), &manager);
    EXPECT_EQ(manager.CurrentPaletteIndex(), 2);
    EXPECT_EQ(manager.GetCurrentPalette(), (*palettes)[2]);
}

// Starts on the last of four palettes, so the first step goes from 3 to 0 and the second to 1. The
// event must carry the palette stepped to, not the one left behind.
TEST_F(ColorManagerTest, NextPaletteWrapsAndNotifiesWithTheNewPalette)
{
    ColorManager& manager = SetUpWith(4, 3);
    std::vector<ColorPalette*> notified;
    manager.OnPaletteChanged.Subscribe([&](ColorPalette& p) { notified.push_back(&p); });
    EXPECT_EQ(manager.NextPalette(), (*palettes)[0]);
    EXPECT_EQ(manager.CurrentPaletteIndex(), 0);
    EXPECT_EQ(manager.NextPalette(), (*palettes)[1]);
    EXPECT_EQ(notified, (std::vector<ColorPalette*>{(*palettes)[0], (*palettes)[1]}));
}

// With fewer than three palettes the random jump is the next step, which notifies.
struct FewPalettesCase
{
    const char* name;
    // Found by GoogleTest when it prints a parameter; without it the struct would appear as raw
    // bytes in test output.
    friend void PrintTo(const FewPalettesCase& c, std::ostream* os) { *os << c.name; }
    int count;
    // The index after each of the four calls, starting from palette 0.
    std::vector<int> expectedIndices;
};

class ColorFewPalettesTest : public ColorManagerTest, public testing::WithParamInterface<FewPalettesCase>
{
};

// The event count tells the two paths apart: a real random draw is silent, a step notifies. One
// palette steps from 0 to 0 and still notifies four times; two palettes alternate 1, 0, 1, 0.
TEST_P(ColorFewPalettesTest, RandomPaletteStepsLikeNextPalette)
{
    ColorManager& manager = SetUpWith(GetParam().count);
    int notifications = 0;
    manager.OnPaletteChanged.Subscribe([&](ColorPalette&) { ++notifications; });
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i)
    {
        ColorPalette* returned = manager.GenerateRandomPalette();
        EXPECT_EQ(returned, manager.GetCurrentPalette());
        indices.push_back(manager.CurrentPaletteIndex());
    }
    EXPECT_EQ(indices, GetParam().expectedIndices);
    EXPECT_EQ(notifications, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorFewPalettesTest,
                         testing::Values(FewPalettesCase{"One", 1, {0, 0, 0, 0}},
                                         FewPalettesCase{"Two", 2, {1, 0, 1, 0}}),
                         ModulesTest::CaseName());

// Comparing with the index from just before each draw checks that no draw lands on its own
// starting palette. The assertions stop the loop at the first failure, so a broken draw does not
// report 200 times.
TEST_F(ColorManagerTest, RandomPaletteNeverRepeatsTheCurrentOneAndDoesNotNotify)
{
    ColorManager& manager = SetUpWith(5);
    int notifications = 0;
    manager.OnPaletteChanged.Subscribe([&](ColorPalette&) { ++notifications; });
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
    {
        const int before = manager.CurrentPaletteIndex();
        ColorPalette* returned = manager.GenerateRandomPalette();
        ASSERT_NE(manager.CurrentPaletteIndex(), before);
        ASSERT_EQ(returned, manager.GetCurrentPalette());
        seen.insert(manager.CurrentPaletteIndex());
    }
    // With 200 draws, a fair choice among the other four palettes makes it practically impossible
    // to miss one of the five.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(notifications, 0);
}

// Setup and a first save must leave the key absent. The drawn index is random, so it is read back
// from the manager and compared with the store.
TEST_F(ColorManagerTest, IndexIsWrittenAtEverySaveOnceChanged)
{
    ColorManager& manager = SetUpWith(4);
    manager.Save();
    EXPECT_FALSE(run.Saves().HasKey("CurrentPaletteIndexKey"));
    manager.GenerateRandomPalette();
    const int index = manager.CurrentPaletteIndex();
    manager.Save();
    EXPECT_EQ(run.Saves().Load("CurrentPaletteIndexKey", -1), index);
    // The flag stays set: the next save writes again.
    run.Saves().Save("CurrentPaletteIndexKey", 99);
    manager.Save();
    EXPECT_EQ(run.Saves().Load("CurrentPaletteIndexKey", -1), index);
}

// A stored index that no longer names a palette: palette 0 with a warning, and the repaired index
// is what the next save writes.
struct StoredIndexCase
{
    const char* name;
    friend void PrintTo(const StoredIndexCase& c, std::ostream* os) { *os << c.name; }
    int stored;
};

class ColorStoredIndexTest : public ColorManagerTest, public testing::WithParamInterface<StoredIndexCase>
{
};

// With four palettes the valid indices are 0 to 3, so 4 is the nearest one that fails.
TEST_P(ColorStoredIndexTest, OutsideTheListFallsBackToTheFirstPalette)
{
    // Written here and not through SetUpWith, which would skip the case of -1. The call below
    // passes no index and so keeps this value.
    run.Saves().Save("CurrentPaletteIndexKey", GetParam().stored);
    Engine::LogCapture log;
    ColorManager& manager = SetUpWith(4);
    EXPECT_EQ(manager.CurrentPaletteIndex(), 0);
    EXPECT_EQ(manager.GetCurrentPalette(), (*palettes)[0]);
    EXPECT_TRUE(
        log.Contains("stored palette index " + std::to_string(GetParam().stored) + " is outside the 4",
                     Engine::LogLevel::Warning));
    manager.Save();
    EXPECT_EQ(run.Saves().Load("CurrentPaletteIndexKey", -1), 0);
    // Stepping from the repaired index 0 gives palette 1, so the bad index has no later effect.
    EXPECT_EQ(manager.NextPalette(), (*palettes)[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorStoredIndexTest,
                         testing::Values(StoredIndexCase{"JustPastTheEnd", 4},
                                         StoredIndexCase{"FarPastTheEnd", 100},
                                         StoredIndexCase{"Negative", -1}),
                         ModulesTest::CaseName());

// The stored 3 cannot name a palette in an empty list, and the index must read 0. Neither stepping
// nor drawing may notify, as there is no palette to pass to the event.
TEST_F(ColorManagerTest, NoPalettesWarnsAndEveryQueryReturnsNull)
{
    Engine::LogCapture log;
    ColorManager& manager = SetUpWith(0, 3);
    EXPECT_TRUE(log.Contains("no palettes are set", Engine::LogLevel::Warning));
    int notifications = 0;
    manager.OnPaletteChanged.Subscribe([&](ColorPalette&) { ++notifications; });
    EXPECT_EQ(manager.GetCurrentPalette(), nullptr);
    EXPECT_EQ(manager.NextPalette(), nullptr);
    EXPECT_EQ(manager.GenerateRandomPalette(), nullptr);
    EXPECT_EQ(manager.CurrentPaletteIndex(), 0);
    EXPECT_EQ(notifications, 0);
}

// A palette advanced in one run (after a win) is the palette the next start begins with.
TEST(ColorsPersistence, AdvancedPaletteIsTheNextRunsPalette)
{
    ModulesTest::TempFolder folder;
    {
        ModulesTest::GameRun run(folder.Path());
        // Without a store that persists, the second run could not see the first one's save, so the
        // test stops here.
        ASSERT_TRUE(run.IsPersistent());
        Palettes palettes(4);
        ColorManager& manager = AddManager(run, palettes);
        manager.Setup(ModulesTest::Manager());
        manager.NextPalette();
        manager.Save();
    }
    {
        ModulesTest::GameRun run(folder.Path());
        Palettes palettes(4);
        ColorManager& manager = AddManager(run, palettes);
        manager.Setup(ModulesTest::Manager());
        EXPECT_EQ(manager.CurrentPaletteIndex(), 1);
        EXPECT_EQ(manager.GetCurrentPalette(), palettes[1]);
    }
}
