/*
 * Checks how the levels menu turns stored progress into slots: which are unlocked, which is
 * marked, how many stars they show and which page is in view. A test calls Levels to store
 * counters and set up the service, then Menu to build the menu, then Frame, since the slots are
 * made only in the next frame. Anything the fill should take into account has to be in place
 * before that frame.
 */
#include "core/levels/LevelsManager.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/pages/PagedScreenFixture.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/levels/LevelSlot.h"
#include "ui/levels/LevelsMenu.h"

#include <string>

using namespace Engine;
using Loomwork::Modules::LevelsSystem::LevelsManager;
using Loomwork::Modules::LevelsSystem::UI::LevelSlot;
using Loomwork::Modules::LevelsSystem::UI::LevelsMenu;

namespace
{
// A levels menu over a 9-slot-a-page strip, with the levels service set up from stored counters.
class LevelsMenuTest : public InterfaceTesting::PagedScreenFixture
{
protected:
    // Sets the service up with `count` levels and the stored counters (0: nothing stored).
    LevelsManager& Levels(int count, int current = 0, int continuous = 0, bool endlessMode = false)
    {
        // The counters are stored before Setup, because that is when the service reads them. A 0
        // writes nothing, so it also leaves a value stored by an earlier call as it was.
        if (current != 0) Saves().Save("CurrentLevelKey", current);
        if (continuous != 0) Saves().Save("CurrentContinuesLevelKey", continuous);
        levels = &scene.CreateObject("Levels").AddComponent<LevelsManager>();
        levels->levelsCount = count;
        levels->endless = endlessMode;
        levels->Setup(InterfaceTesting::SetupArgument());
        return *levels;
    }
    // Holds the level counters; the stars earned are kept apart, in Preferences.
    SaveStore& Saves() { return runtime.Service<Storage>().Saves(); }
    PreferenceStore& Preferences() { return runtime.Service<Storage>().Preferences(); }

    // The menu with its strip, slot template and endless object, made live; its fill waits for the
    // next frame.
    LevelsMenu& Menu()
    {
        group = &MakeStrip();
        Activate(*group);
        RectTransform& rect = Element("LevelSlot", 0, 0, 200, 250);
        SceneObject& slotObject = rect.Owner();
        slotObject.AddComponent<Image>();
        slotObject.AddComponent<Button>();
        auto& slot = slotObject.AddComponent<LevelSlot>();
        // The star template gets a parent of its own, as the star copies are added beside it.
        SceneObject& stars = slotObject.CreateChild("Stars");
        stars.AddComponent<RectTransform>();
        slot.starPrefab = &stars.CreateChild("Star").AddComponent<Image>();
        slot.selectedObject = &slotObject.CreateChild("Selected");
        slot.nameText = &slotObject.CreateChild("Name").AddComponent<Text>();
        Activate(slotObject);
        endless = &Inactive("Endless");
        // Switched on, so that a test can see the menu hide it.
        endless->SetActive(true);
        menu = &Inactive("Levels Menu").AddComponent<LevelsMenu>();
        menu->levelSlotPrefab = &slot;
        menu->pagesLayoutGroup = group;
        menu->endlessLevelsObject = endless;
        // Comes last, after the template, the strip and the endless object have been assigned, as
        // creating the menu already uses them.
        Activate(*menu);
        return *menu;
    }
    // Levels count from 1 and slots from 0. Use it only after the frame that fills the menu, since
    // the index is not checked.
    LevelSlot& Slot(int level) const { return *menu->Slots()[static_cast<std::size_t>(level - 1)]; }
    static bool Unlocked(const LevelSlot& slot) { return slot.button->interactable; }
    static bool Marked(const LevelSlot& slot) { return slot.selectedObject->ActiveSelf(); }
    // The slot's unlocked look: a tap on it.
    void TapSlot(const LevelSlot& slot)
    {
        Frame();
        Tap(slot.Owner().GetComponent<RectTransform>()->ScreenRect().Center());
    }

    LevelsManager* levels = nullptr;
    LevelsMenu* menu = nullptr;
    Loomwork::UI::PagesLayout::PagesLayoutGroup* group = nullptr;
    SceneObject* endless = nullptr;
};
} // namespace

TEST_F(LevelsMenuTest, AFirstRunUnlocksAndMarksOnlyLevelOneOnPageOne)
{
    Levels(12);
    Menu();
    EXPECT_FALSE(menu->levelSlotPrefab->Owner().ActiveSelf()) << "the template is hidden on creation";
    EXPECT_TRUE(menu->Slots().empty()) << "filled before the first frame, not on creation";
    Frame();
    ASSERT_EQ(menu->Slots().size(), 12u);
    EXPECT_FALSE(endless->ActiveSelf());
    // Twelve slots at nine to a page need a second page.
    EXPECT_EQ(group->PageCount(), 2);
    for (int level = 1; level <= 12; ++level)
    {
        SCOPED_TRACE(level);
        EXPECT_EQ(Slot(level).nameText->text, std::to_string(level));
        EXPECT_EQ(Unlocked(Slot(level)), level == 1);
        EXPECT_EQ(Marked(Slot(level)), level == 1);
        EXPECT_TRUE(Slot(level).Owner().ActiveSelf());
    }
    EXPECT_FLOAT_EQ(group->TargetPosition().x, group->GetXPosBasedOnPage(1));
}

TEST_F(LevelsMenuTest, TheStripGlidesToThePageHoldingTheCurrentLevel)
{
    struct Case
    {
        int current;
        int page;
    };
    // The slot after the current one goes to SetPageTo; level 20, the last, has none after it.
    for (const Case& c :
         {Case{1, 1}, Case{8, 1}, Case{9, 1}, Case{10, 2}, Case{18, 2}, Case{19, 3}, Case{20, 1}})
    {
        SCOPED_TRACE("current level " + std::to_string(c.current));
        // The continuous level stays at 20, so all slots are unlocked and only the current level
        // decides the page.
        Levels(20, c.current, 20);
        Menu();
        Frame();
        // With nine slots a page this is the level divided by nine, rounded up: 18 gives page 2
        // and 19 gives page 3. Level 20 is the exception and stays on page 1.
        EXPECT_FLOAT_EQ(group->TargetPosition().x, group->GetXPosBasedOnPage(c.page));
        EXPECT_TRUE(Marked(Slot(c.current)));
        if (c.page > 1)
        {
            // Later pages lie at smaller x, so a strip still to the right of its target is on its
            // way.
            EXPECT_GT(StripX(*group), group->GetXPosBasedOnPage(c.page)) << "a glide, not a jump";
        }
        Destroy(menu->Owner());
        // Destroying the strip's parent takes the strip with it.
        Destroy(*group->Owner().Parent());
        Destroy(levels->Owner());
        Frame();
    }
}

TEST_F(LevelsMenuTest, UnlockedLevelsShowTheirStarsAndLockedOnesNone)
{
    Preferences().SetInt("StarsLevel 2", 3);
    Preferences().SetInt("StarsLevel 3", 1);
    Preferences().SetInt("StarsLevel 4", 2);
    // Far more than a slot shows: the number is cut to MaxShownStars and a warning names the
    // level.
    Preferences().SetInt("StarsLevel 1", 400);
    // Level 3 is the furthest reached, so level 4 is locked although stars are stored for it.
    Levels(12, 3, 3);
    Menu();
    Frame();
    EXPECT_EQ(Slot(2).Stars().size(), 3u);
    EXPECT_EQ(Slot(3).Stars().size(), 1u);
    EXPECT_TRUE(Slot(4).Stars().empty()) << "locked, whatever the preference store holds";
    EXPECT_EQ(Slot(1).Stars().size(), static_cast<std::size_t>(LevelSlot::MaxShownStars));
    EXPECT_TRUE(log.Contains("Level 1 has 400 stars recorded", LogLevel::Warning));
    const SceneObject& star = *Slot(2).Stars()[0];
    EXPECT_TRUE(star.ActiveSelf());
    EXPECT_EQ(star.Parent(), Slot(2).starPrefab->Owner().Parent()) << "beside the template";
    EXPECT_FALSE(Slot(2).starPrefab->Owner().ActiveSelf());
}

// The continuous counter decides what is unlocked: 15 is past the twelve levels, so all are open
// even though the current level is only 3.
TEST_F(LevelsMenuTest, ContinuingPastTheLastLevelUnlocksThemAll)
{
    Levels(12, 3, 15);
    Menu();
    Frame();
    for (int level = 1; level <= 12; ++level)
        EXPECT_TRUE(Unlocked(Slot(level))) << level;
}

TEST_F(LevelsMenuTest, TappingASlotOpensItsLevel)
{
    Levels(12, 3, 3);
    Menu();
    Frame();
    // Picking the current level sets no custom level, whereas picking level 2 makes that the one
    // to open.
    TapSlot(Slot(3));
    EXPECT_TRUE(log.Contains("Clicked On Slot Level 3", LogLevel::Info));
    EXPECT_FALSE(levels->HasCustomLevelToOpen()) << "the current level itself plays on normally";
    TapSlot(Slot(2));
    EXPECT_TRUE(log.Contains("Clicked On Slot Level 2", LogLevel::Info));
    EXPECT_TRUE(levels->HasCustomLevelToOpen());
    EXPECT_EQ(levels->GetCurrentLevel()->LevelIndex(), 2);
    // Removes the lines of the first two taps, which would match the shorter text searched for
    // below.
    log.Clear();
    TapSlot(Slot(5));
    EXPECT_FALSE(log.Contains("Clicked On Slot")) << "a locked slot cannot be tapped";
}

TEST_F(LevelsMenuTest, APickedLevelPendingCarriesTheMarker)
{
    Levels(12, 5, 5);
    // Index 1 is level 2. It is picked before the menu exists, so the marker goes there and not to
    // the stored current level 5.
    levels->OpenCustomLevel(levels->GetAllLevels()[1]);
    Menu();
    Frame();
    EXPECT_TRUE(Marked(Slot(2)));
    EXPECT_FALSE(Marked(Slot(5)));
}

TEST_F(LevelsMenuTest, InEndlessModeTheEndlessObjectShowsAndNoSlotIsMade)
{
    Levels(12, 4, 4, true);
    Menu();
    // Switched off first, so that only the menu can have turned it on.
    endless->SetActive(false);
    Frame();
    EXPECT_TRUE(endless->ActiveSelf());
    EXPECT_TRUE(menu->Slots().empty());
    EXPECT_EQ(group->PageCount(), 0);
}

TEST_F(LevelsMenuTest, StoredCountersOutsideTheLevelsFallBackWithAWarning)
{
    struct Case
    {
        const char* name;
        int current;
        int continuous;
        int marked;
        const char* warning;
    };
    // A current level of 40 falls back to the last level, 12, and a counter below 1 to level 1.
    const Case cases[] = {
        {"current level beyond the list", 40, 40, 12,
         "stored current level 40 is outside the levels 1 to 12"},
        // The levels service reads these as 1 at its setup and names the key.
        {"current level below 1", -3, 2, 1, "stored CurrentLevelKey -3 is below 1"},
        {"continuous level below 1", 1, -7, 1, "stored CurrentContinuesLevelKey -7 is below 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        // No case uses a 0, so each overwrites both counters left by the one before.
        Levels(12, c.current, c.continuous);
        Menu();
        Frame();
        ASSERT_EQ(menu->Slots().size(), 12u);
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        EXPECT_TRUE(Marked(Slot(c.marked)));
        EXPECT_TRUE(Unlocked(Slot(1))) << "level 1 can always be played";
        Destroy(menu->Owner());
        Destroy(*group->Owner().Parent());
        Destroy(levels->Owner());
        Frame();
    }
}

// The Levels helper is not called, so the menu looks for a service in vain and has to leave its
// slots empty without failing.
TEST_F(LevelsMenuTest, WithoutALevelsServiceTheMenuWarnsAndShowsNothing)
{
    Menu();
    Frame();
    EXPECT_TRUE(log.Contains("no levels service is set up", LogLevel::Warning));
    EXPECT_TRUE(menu->Slots().empty());
}
