/*
 * Drives a PagesLayoutGroup on a test canvas: items are added, pages are built for them from a
 * template, and pointer events move the strip over successive frames. The group keeps a target
 * position apart from the strip's anchored position. Page changes and drags set the target and the
 * frames glide the strip towards it, while a forced change places the strip at once. Tests
 * therefore read TargetPosition for what was decided and StripX for what has moved. Measuring the
 * template and hiding it happen on activation, so fields are set before that.
 */
#include "engine/assets/Clone.h"
#include "engine/log/Log.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/pages/PagedScreenFixture.h"
#include "ui/pages/PageLayoutTester.h"
#include "ui/pages/PageStrip.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using Loomwork::UI::PageStrip;
using Loomwork::UI::PagesLayout::Page;
using Loomwork::UI::PagesLayout::PageLayoutTester;
using Loomwork::UI::PagesLayout::PagesLayoutGroup;

namespace
{
class PagesLayoutGroupTest : public InterfaceTesting::PagedScreenFixture
{
protected:
    // An active strip holding `count` items named "Item 0", "Item 1", ...
    PagesLayoutGroup& Filled(int count, int itemsPerPage = 9)
    {
        // The strip is activated before the first AddItem, so the template is already measured and
        // hidden when pages are built from it.
        PagesLayoutGroup& group = MakeStrip(itemsPerPage);
        Activate(group);
        for (int i = 0; i < count; ++i)
            items.push_back(&StripItem("Item " + std::to_string(i)));
        // This walks the whole items member, not just the new ones, so a second call within one
        // test would add the earlier items again.
        for (SceneObject* item : items)
            group.AddItem(item);
        return group;
    }
    // 1-based page whose AllItems holds `item`; 0 when none.
    static int PageHolding(const PagesLayoutGroup& group, const SceneObject* item)
    {
        // Compares identity in the pages' own lists rather than parents, so it checks the
        // bookkeeping independently of the hierarchy.
        for (std::size_t p = 0; p < group.AllPages().size(); ++p)
            for (const Ref<SceneObject>& held : group.AllPages()[p]->AllItems())
                if (held.Get() == item) return static_cast<int>(p) + 1;
        return 0;
    }
    // Kept in the order of adding, so items[i] is the item with index i in the group.
    std::vector<SceneObject*> items;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Building pages

TEST_F(PagesLayoutGroupTest, CreationMeasuresTheTemplateHidesItAndJumpsToPageOne)
{
    struct Case
    {
        const char* name;
        float spacing;
        float width;
    };
    // The page width is the template's 700 plus the layout spacing, so spacing 20 gives 720 and
    // puts page 1 at -360.
    for (const Case& c : {Case{"no spacing", 0.0f, 700.0f}, Case{"spacing 20", 20.0f, 720.0f}})
    {
        SCOPED_TRACE(c.name);
        PagesLayoutGroup& group = MakeStrip(9, c.spacing);
        auto& rect = *group.Owner().GetComponent<RectTransform>();
        // Starts away from page 1 on both axes, so that the jump has to overwrite x and y.
        rect.anchoredPosition = {123.0f, 45.0f};
        Activate(group);
        EXPECT_FLOAT_EQ(group.PageWidth(), c.width);
        EXPECT_FALSE(group.pagePrefab->Owner().ActiveSelf());
        // The template is a child of the strip but does not count as a page.
        EXPECT_EQ(group.PageCount(), 0);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -c.width / 2) << "page 1 at once, not through the glide";
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0.0f);
        // MakeStrip builds a new viewport each time, so the viewport is destroyed along with its
        // strip, and the frame carries that out before the next case.
        Destroy(group.Owner().Parent() ? *group.Owner().Parent() : group.Owner());
        Frame();
    }
}

TEST_F(PagesLayoutGroupTest, TwentyOneItemsBuildThreePagesOfNineNineAndThree)
{
    PagesLayoutGroup& group = Filled(21);
    ASSERT_EQ(group.PageCount(), 3);
    EXPECT_EQ(group.AllPages()[0]->AllItems().size(), 9u);
    EXPECT_EQ(group.AllPages()[1]->AllItems().size(), 9u);
    EXPECT_EQ(group.AllPages()[2]->AllItems().size(), 3u);
    EXPECT_EQ(group.AllItems().size(), 21u);
    for (const Ref<Page>& page : group.AllPages())
    {
        EXPECT_TRUE(page->Owner().ActiveInHierarchy());
        EXPECT_EQ(page->Owner().Parent(), &group.Owner()) << "pages are made beside the template";
    }
    EXPECT_EQ(items[20]->Parent(), &group.AllPages()[2]->Owner()) << "items become children of their page";
    // The current page here is the last one built, which still has room for items, not the one on
    // view: the strip is still at page 1.
    EXPECT_EQ(group.GetCurrentPage(), group.AllPages()[2].Get());
}

TEST_F(PagesLayoutGroupTest, PageRuleForPlacingAndForShowingAnItem)
{
    PagesLayoutGroup& group = Filled(21);
    struct Case
    {
        int item;
        int holdingPage;
        int shownPage;
    };
    // SetPageTo shows ceil(a / 9): the first item of each later page shows the page before.
    const Case cases[] = {{0, 1, 1},  {1, 1, 1},  {8, 1, 1},  {9, 2, 1}, {10, 2, 2},
                          {17, 2, 2}, {18, 3, 2}, {19, 3, 3}, {20, 3, 3}};
    // Placing follows a / 9 rounded down, plus 1, so item 9 is the first on page 2. Showing rounds
    // up instead: 9 / 9 = 1 shows page 1 and 10 / 9 shows page 2. Item 0 gives 0, which counts as
    // page 1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const SceneObject* item = items[static_cast<std::size_t>(c.item)];
        EXPECT_EQ(PageHolding(group, item), c.holdingPage);
        // Forced, so the strip's own position can be compared without running any frames.
        group.SetPageTo(item, true);
        EXPECT_FLOAT_EQ(StripX(group), group.GetXPosBasedOnPage(c.shownPage));
        EXPECT_TRUE(log.Contains("Page item index " + std::to_string(c.item)));
    }
}

TEST_F(PagesLayoutGroupTest, SetPageToAnItemNeverAddedDoesNothing)
{
    PagesLayoutGroup& group = Filled(12);
    // Page 2 is chosen first, because a wrong fallback to page 1 would go unnoticed if the strip
    // were already there.
    group.SetPage(2, true);
    SceneObject& stranger = StripItem("Stranger");
    // Cleared so that the empty log below speaks for the two calls alone.
    log.Clear();
    group.SetPageTo(&stranger, true);
    group.SetPageTo(nullptr, true);
    EXPECT_FLOAT_EQ(group.TargetPosition().x, group.GetXPosBasedOnPage(2));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PagesLayoutGroupTest, SetPageIndexBelowTwoShowsPageOneAndBeyondTheLastShowsTheLast)
{
    PagesLayoutGroup& group = Filled(21);
    struct Case
    {
        int index;
        int shown;
        bool warns;
    };
    for (const Case& c :
         {Case{-3, 1, false}, Case{0, 1, false}, Case{1, 1, false}, Case{3, 3, false}, Case{7, 3, true}})
    {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // Contains searches the whole log, so without this a warning from one row would count for
        // the rows after it.
        log.Clear();
        // Not forced, so only the target is set and no frame is needed to check it.
        group.SetPage(c.index, false);
        EXPECT_FLOAT_EQ(group.TargetPosition().x, group.GetXPosBasedOnPage(c.shown));
        EXPECT_EQ(log.Contains("beyond the 3 pages", LogLevel::Warning), c.warns);
    }
}

TEST_F(PagesLayoutGroupTest, GetCurrentPageOfAnEmptyStripBuildsThePageForTheFirstItem)
{
    PagesLayoutGroup& group = MakeStrip();
    Activate(group);
    // No item has been added, so it is this call that builds the page.
    Page* first = group.GetCurrentPage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(group.PageCount(), 1);
    EXPECT_EQ(group.GetCurrentPage(), first) << "asking again builds nothing more";
}

TEST_F(PagesLayoutGroupTest, WithoutATemplateItemsAreListedButNotPlaced)
{
    PagesLayoutGroup& group = MakeStrip();
    // Activation hides the template through pagePrefab, which is cleared on the next line, so the
    // test has to hide it here or it would stay visible in the strip.
    group.pagePrefab->Owner().SetActive(false);
    group.pagePrefab = nullptr;
    Activate(group);
    EXPECT_TRUE(log.Contains("no page template is set", LogLevel::Warning));
    SceneObject& item = StripItem("Lonely");
    group.AddItem(&item);
    EXPECT_EQ(group.AllItems().size(), 1u);
    EXPECT_EQ(group.PageCount(), 0);
    EXPECT_TRUE(log.Contains("no page to place item 0 on", LogLevel::Warning));
    // The item is listed but sits on no page; the call and the following frame only have to get
    // through this state.
    group.SetPageTo(&item, true);
    Frame();
}

// ---------------------------------------------------------------------------------------------
// Dragging and the glide

TEST_F(PagesLayoutGroupTest, DragFollowsTheFingerAndTheReleaseGlidesToTheNearestPage)
{
    PagesLayoutGroup& group = Filled(21);
    input.PushPointerDown(ViewportCentre);
    // The press gets a frame of its own, so the drag starts from x = -350 before any travel
    // arrives.
    Frame();
    input.PushPointerMove(ViewportCentre + Vector2{-400.0f, 30.0f});
    Frame();
    EXPECT_FLOAT_EQ(group.TargetPosition().x, -750.0f) << "the strip follows the finger, pixels as units";
    EXPECT_FLOAT_EQ(group.TargetPosition().y, 0.0f) << "the vertical travel is ignored";
    // The strip has already moved after a single frame, so the input must be handled before the
    // glide step of that frame.
    EXPECT_LT(StripX(group), -350.0f) << "and glides after it in the same frame";
    // -350 - 5000 lies far beyond the strip's end, so the target stops at -700 * 3.
    input.PushPointerMove(ViewportCentre + Vector2{-5000.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(group.TargetPosition().x, -2100.0f) << "clamped at -w x N";
    // Travel is measured from the press and not summed from move to move, so the clamp in between
    // loses nothing: -350 - 400 = -750 again, which is nearest to page 2.
    input.PushPointerMove(ViewportCentre + Vector2{-400.0f, 0.0f});
    input.PushPointerUp(ViewportCentre + Vector2{-400.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(group.TargetPosition().x, group.GetXPosBasedOnPage(2));
    // Enough frames for the glide to settle within the tolerance below.
    Frames(300);
    EXPECT_NEAR(StripX(group), -1050.0f, 0.01f);
}

TEST_F(PagesLayoutGroupTest, ReleasePastTheLastPageSnapsToIt)
{
    PagesLayoutGroup& group = Filled(21);
    // Forced, so the drag starts at -1750 rather than somewhere along a glide. The release at
    // -2650 would round to page 4, which is held to 3.
    group.SetPage(3, true);
    Drag(ViewportCentre, ViewportCentre + Vector2{-900.0f, 0.0f});
    EXPECT_FLOAT_EQ(group.TargetPosition().x, group.GetXPosBasedOnPage(3));
}

TEST_F(PagesLayoutGroupTest, AStripWithOnePageDoesNotMoveWhenDragged)
{
    PagesLayoutGroup& group = Filled(9);
    ASSERT_EQ(group.PageCount(), 1);
    Drag(ViewportCentre, ViewportCentre + Vector2{-500.0f, 0.0f});
    Frames(30);
    EXPECT_FLOAT_EQ(group.TargetPosition().x, -350.0f);
    // Compared exactly rather than within a tolerance as after a glide, since the strip should not
    // have left page 1 at all.
    EXPECT_FLOAT_EQ(StripX(group), -350.0f);
}

TEST_F(PagesLayoutGroupTest, GlideStandsStillWhilePausedButForcedJumpsDoNot)
{
    PagesLayoutGroup& group = Filled(21);
    // Sets only the target, so there is a distance left to glide when the pause begins.
    group.SetPage(2, false);
    Pause();
    Frames(30);
    EXPECT_FLOAT_EQ(StripX(group), -350.0f);
    group.SetPage(3, true);
    EXPECT_FLOAT_EQ(StripX(group), -1750.0f);
    // More paused frames show that the jump left no older target behind that would pull the strip
    // away.
    Frames(5);
    EXPECT_FLOAT_EQ(StripX(group), -1750.0f);
    runtime.Clock().SetTimeScale(1.0f);
    group.SetPage(1, false);
    Frame();
    // The target is back at -350, so a single running frame must raise x.
    EXPECT_GT(StripX(group), -1750.0f);
}

TEST_F(PagesLayoutGroupTest, AWarmGlidingAndDraggedStripAllocatesNothing)
{
    PagesLayoutGroup& group = Filled(21);
    // A full drag and glide beforehand lets buffers reach their working size, so that only the
    // steady state is counted.
    Drag(ViewportCentre, ViewportCentre + Vector2{-400.0f, 0.0f});
    Frames(300);
    const std::size_t before = Testing::AllocationCount();
    input.PushPointerDown(ViewportCentre);
    Frame();
    for (int i = 1; i <= 8; ++i)
    {
        input.PushPointerMove(ViewportCentre + Vector2{-50.0f * static_cast<float>(i), 0.0f});
        Frame();
    }
    input.PushPointerUp(ViewportCentre + Vector2{-400.0f, 0.0f});
    Frames(20);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    // The counted drag starts on page 2: -1050 - 400 = -1450 is nearest to page 3. This confirms
    // that the strip was moved during the count and did not merely idle.
    EXPECT_FLOAT_EQ(group.TargetPosition().x, group.GetXPosBasedOnPage(3));
}

// ---------------------------------------------------------------------------------------------
// Tester

TEST_F(PagesLayoutGroupTest, TesterFillsTheStripWithCopiesOfItsHiddenTemplate)
{
    PagesLayoutGroup& group = MakeStrip();
    Activate(group);
    RectTransform& slot = Element("Slot", 0, 0, 100, 100);
    Activate(slot);
    // Created inactive, because activation fills the strip and needs both references set by then.
    auto& tester = Inactive("Tester").AddComponent<PageLayoutTester>();
    tester.slotPrefab = &slot.Owner();
    tester.pagesLayoutGroup = &group;
    Activate(tester);
    EXPECT_FALSE(slot.Owner().ActiveSelf());
    // The test sets no count, so 21 is the tester's own default; at 9 items a page it makes 3
    // pages.
    EXPECT_EQ(group.AllItems().size(), 21u);
    EXPECT_EQ(group.PageCount(), 3);
    for (const Ref<SceneObject>& copy : group.AllItems())
    {
        // The copies must be active although the template they come from is hidden.
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Name(), "Slot");
    }
}
