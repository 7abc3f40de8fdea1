/*
 * Checks how layout groups place children, how fitters size elements to their content, and when
 * the layout system runs either of them. Some tests call ApplyLayout, Fit or ColumnCount directly
 * to check the arithmetic alone; others change the scene and let Frame or Flush find the work.
 * Expected rects have y growing upwards, so an upper row has the larger y. Tables of cases share
 * one scene within a test, so each row starts from what the previous one left behind.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/SpriteSizes.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTesting::UiFixture;

namespace
{
// Allows a thousandth of a unit per component, since positions derived from anchors, pivots and
// alignment fractions are floats that may not compare equal exactly.
void ExpectRect(const UiRect& actual, const UiRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public UiFixture
{
protected:
    // The base fixture is constructed before this member, so runtime already exists when the
    // reference is taken.
    LayoutSystem& layout = runtime.Service<LayoutSystem>();
};

// Expected rects for one alignment. For MiddleCenter the row is 100 + 10 + 50 = 160 wide inside
// 400 - 5 - 5 = 390, so it starts at 5 + (390 - 160) / 2 = 120 and the second child at 120 + 100 +
// 10 = 230. Each child is aligned vertically on its own: 10 + (180 - 50) / 2 = 75 against 10 +
// (180 - 100) / 2 = 50.
struct HorizontalCase
{
    Alignment alignment;
    UiRect first, second;
};

// Parent 400 x 200, padding left/right 5 and top/bottom 10, spacing 10; children 100 x 50 and
// 50 x 100 (the second authored with stretched anchors and a corner pivot).
const HorizontalCase horizontalCases[] = {
    {Alignment::UpperLeft, {5, 140, 100, 50}, {115, 90, 50, 100}},
    {Alignment::MiddleCenter, {120, 75, 100, 50}, {230, 50, 50, 100}},
    {Alignment::LowerRight, {235, 10, 100, 50}, {345, 10, 50, 100}},
    {Alignment::UpperRight, {235, 140, 100, 50}, {345, 90, 50, 100}},
    {Alignment::LowerLeft, {5, 10, 100, 50}, {115, 10, 50, 100}},
};

// Expected rects of the first and fifth child. Three flexible columns take 3 x 100 + 2 x 10 = 320
// of 400 while a fourth would need 430, so the fifth child lands in column 1 of row 1, at x 110
// and y 300 - 80 - 85 = 135. Centred, the block of 320 x 165 starts at x (400 - 320) / 2 = 40,
// with its top at 300 - 67.5 = 232.5 and the first cell's bottom at 152.5.
struct GridCase
{
    const char* name;
    GridLayoutGroup::Constraint constraint;
    // Has no effect on the flexible rows, which still get three columns with a count of 0; a fixed
    // constraint raises 0 to 1.
    int count;
    Alignment alignment;
    UiRect first, last;
};

// Parent 400 x 300, no padding, cells 100 x 80, spacing (10, 5), five children.
const GridCase gridCases[] = {
    {"flexible fits three columns",
     GridLayoutGroup::Constraint::Flexible,
     0,
     Alignment::UpperLeft,
     {0, 220, 100, 80},
     {110, 135, 100, 80}},
    {"two fixed columns",
     GridLayoutGroup::Constraint::FixedColumnCount,
     2,
     Alignment::UpperLeft,
     {0, 220, 100, 80},
     {0, 50, 100, 80}},
    {"one fixed row overflows to the right",
     GridLayoutGroup::Constraint::FixedRowCount,
     1,
     Alignment::UpperLeft,
     {0, 220, 100, 80},
     {440, 220, 100, 80}},
    {"fixed count below one counts as one",
     GridLayoutGroup::Constraint::FixedColumnCount,
     0,
     Alignment::UpperLeft,
     {0, 220, 100, 80},
     {0, -120, 100, 80}},
    {"centred block",
     GridLayoutGroup::Constraint::Flexible,
     0,
     Alignment::MiddleCenter,
     {40, 152.5f, 100, 80},
     {150, 67.5f, 100, 80}},
};
} // namespace

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenInARowByAlignment)
{
    RectTransform& parent = Element(canvasObject, "Row", 0, 0, 400, 200);
    auto& group = parent.Owner().AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.paddingLeft = group.paddingRight = 5;
    group.paddingTop = group.paddingBottom = 10;
    RectTransform& first = Element(parent.Owner(), "First", 0, 0, 100, 50);
    RectTransform& second = Element(parent.Owner(), "Second", 0, 0, 0, 0);
    second.anchorMax = {1, 1};
    // With anchors stretched over the parent the size is the parent's plus this delta: 400 - 350 =
    // 50 wide and 200 - 100 = 100 high. The group has to place by the resulting size, not by
    // sizeDelta.
    second.sizeDelta = {-350, -100};
    second.pivot = {1, 0};
    for (const HorizontalCase& c : horizontalCases)
    {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        group.childAlignment = c.alignment;
        // Runs directly on the same children for each row, so a placement must not depend on where
        // the previous alignment left them.
        group.ApplyLayout();
        ExpectRect(first.Rect(), c.first);
        ExpectRect(second.Rect(), c.second);
    }
    EXPECT_EQ(second.pivot, (Vector2{1, 0})) << "the pivot is kept";
}

TEST_F(LayoutTest, GridGroupPlacesChildrenInCellsRowByRow)
{
    RectTransform& parent = Element(canvasObject, "Grid", 0, 0, 400, 300);
    auto& grid = parent.Owner().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 80};
    grid.spacing = {10, 5};
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i)
        children.push_back(&Element(parent.Owner(), "C" + std::to_string(i), 0, 0, 10, 10));
    for (const GridCase& c : gridCases)
    {
        SCOPED_TRACE(c.name);
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        grid.childAlignment = c.alignment;
        grid.ApplyLayout();
        // The first child fixes the origin of the block, and the last one shows both the column
        // count and the step between cells.
        ExpectRect(children.front()->Rect(), c.first);
        ExpectRect(children.back()->Rect(), c.last);
    }
}

TEST_F(LayoutTest, FlexibleGridHasOneColumnWhenNothingFits)
{
    RectTransform& parent = Element(canvasObject, "Grid", 0, 0, 50, 300);
    auto& grid = parent.Owner().AddComponent<GridLayoutGroup>();
    // Even a single cell is wider than 50 here, yet the count stays at one, so there is a column
    // to place children in.
    EXPECT_EQ(grid.ColumnCount(4, 50), 1);
    grid.cellSize = {0, 10};
    EXPECT_EQ(grid.ColumnCount(4, 50), 4) << "cells without width all fit on one row";
    // No children still gives one column, not zero.
    EXPECT_EQ(grid.ColumnCount(0, 50), 1);
}

TEST_F(LayoutTest, LayoutRunsWhenChildrenOrSettingsChangeAndOnlyThen)
{
    RectTransform& parent = Element(canvasObject, "Row", 0, 0, 400, 100);
    auto& group = parent.Owner().AddComponent<HorizontalLayoutGroup>();
    RectTransform& a = Element(parent.Owner(), "A", 0, 0, 100, 100);
    RectTransform& b = Element(parent.Owner(), "B", 0, 0, 100, 100);
    Frame();
    EXPECT_NEAR(b.Rect().x, 100, 1e-3f);
    EXPECT_EQ(layout.Flush(), 0) << "nothing changed";

    // A child moved by other code (a tween) keeps its place while the inputs stay the same.
    b.anchoredPosition.y -= 30;
    // The row is as high as its children, so the group had put B at y 0. Still reading -30 after a
    // frame shows that a child's position is not among the inputs that trigger a layout.
    Frame();
    EXPECT_NEAR(b.Rect().y, -30, 1e-3f);

    // The changes build on each other and must stay in this order. B's x follows from what stands
    // before it: C and A give 50 + 100 = 150, C alone 50, with spacing 50 + 20 = 70, with C
    // widened 80 + 20 = 100, and 0 once B is first.
    struct Change
    {
        const char* name;
        std::function<void()> apply;
        float expectedBx;
    };
    // Filled in by the first change and used by the resize later on; the lambdas capture it by
    // reference, so they see the value it has when they run.
    RectTransform* c = nullptr;
    const Change changes[] = {
        {"a child added in front",
         [&]
         {
             c = &Element(parent.Owner(), "C", 0, 0, 50, 100);
             c->Owner().SetSiblingIndex(0);
         },
         150},
        {"a child deactivated", [&] { a.Owner().SetActive(false); }, 50},
        {"spacing changed", [&] { group.spacing = 20; }, 70},
        {"a child resized", [&] { c->sizeDelta.x = 80; }, 100},
        {"children reordered", [&] { b.Owner().SetSiblingIndex(0); }, 0},
        {"marked dirty",
         [&]
         {
             b.anchoredPosition.y -= 30;
             // Moving B alone would not start a layout, as shown above, so the explicit mark is
             // what brings y back to 0.
             group.SetDirty();
         },
         0},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply();
        Frame();
        EXPECT_NEAR(b.Rect().x, change.expectedBx, 1e-3f);
        // The first change also undoes the earlier offset of -30, because a layout that does run
        // rewrites the positions of the children.
        EXPECT_NEAR(b.Rect().y, 0, 1e-3f);
    }
}

TEST_F(LayoutTest, ChangesBetweenFramesAreLaidOutBeforeThePointerSeesThem)
{
    RectTransform& parent = Element(canvasObject, "Row", 0, 0, 400, 100);
    parent.Owner().AddComponent<HorizontalLayoutGroup>();
    Element(parent.Owner(), "A", 0, 0, 100, 100);
    Frame();
    // Created after the frame at x 0 to 100, and moved to 100 to 200 behind A only by a layout.
    // The press at x 150 therefore hits B only if the layout runs before the pointer is resolved.
    SceneObject& b = Target(parent.Owner(), "B", 0, 0, 100, 100, false);
    Down({150, 50});
    Frame();
    EXPECT_EQ(Take(), (UiTesting::Journal{"B.Enter", "B.Down"}));
    (void)b;
}

TEST_F(LayoutTest, ContentSizeFitterSizesAStripToItsPages)
{
    RectTransform& strip = Element(canvasObject, "Strip", 0, 0, 10, 600);
    auto& group = strip.Owner().AddComponent<HorizontalLayoutGroup>();
    group.spacing = 20;
    // Half the spacing on either side makes the page centres evenly spaced from the edge: the
    // first is at 10 + 350 = 360, which is 720 x 0.5, and the second at 360 + 720 = 1080.
    group.paddingLeft = group.paddingRight = 10;
    auto& fitter = strip.Owner().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> pages;
    for (int i = 0; i < 3; ++i)
        pages.push_back(&Element(strip.Owner(), "Page" + std::to_string(i), 0, 0, 700, 600));
    layout.Flush();
    EXPECT_NEAR(strip.Size().x, 10 + 3 * 700 + 2 * 20 + 10, 1e-3f);
    EXPECT_NEAR(strip.Size().y, 600, 1e-3f) << "the unconstrained axis is left alone";
    // Page p's centre sits at (w + spacing) x (p - 1/2) from the strip's left edge.
    for (int p = 1; p <= 3; ++p)
        EXPECT_NEAR(pages[p - 1]->Rect().Center().x, 720.0f * (static_cast<float>(p) - 0.5f), 1e-3f);
}

TEST_F(LayoutTest, NestedFittersSizeInnerContentBeforeTheOuterRowIsPlaced)
{
    RectTransform& row = Element(canvasObject, "Row", 0, 0, 10, 10);
    row.Owner().AddComponent<HorizontalLayoutGroup>().spacing = 4;
    auto& rowFitter = row.Owner().AddComponent<ContentSizeFitter>();
    rowFitter.horizontalFit = rowFitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* words[] = {"ab", "Hello\nWorld!!"};
    std::vector<RectTransform*> labels;
    for (const char* w : words)
    {
        RectTransform& label = Element(row.Owner(), w, 0, 0, 1, 1);
        auto& text = label.Owner().AddComponent<Text>();
        text.text = w;
        text.fontSize = 20;
        auto& f = label.Owner().AddComponent<ContentSizeFitter>();
        f.horizontalFit = f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        labels.push_back(&label);
    }
    // One flush has to settle both levels. The labels start at 1 x 1, so a row measured before
    // them would come out 1 + 4 + 1 = 6 wide instead of 94.
    layout.Flush();
    // "ab": 2 x 10 wide, 24 high; the two lines: 7 characters x 10 wide, 48 high.
    EXPECT_NEAR(labels[0]->Size().x, 20, 1e-3f);
    EXPECT_NEAR(labels[1]->Size().x, 70, 1e-3f);
    EXPECT_NEAR(labels[1]->Size().y, 48, 1e-3f);
    EXPECT_NEAR(row.Size().x, 20 + 4 + 70, 1e-3f);
    EXPECT_NEAR(row.Size().y, 48, 1e-3f);
    EXPECT_NEAR(labels[1]->Rect().x, 24, 1e-3f);
}

TEST_F(LayoutTest, FitterWithoutContentLeavesTheElement)
{
    RectTransform& box = Element(canvasObject, "Box", 0, 0, 30, 40);
    auto& image = box.Owner().AddComponent<Image>();
    image.spriteName = "unknown";
    auto& fitter = box.Owner().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The preferred width comes from the sprite's size, and without one Fit reports false and
    // keeps the old width.
    EXPECT_FALSE(fitter.Fit());
    EXPECT_EQ(box.Size(), (Vector2{30, 40}));
    runtime.Service<SpriteSizes>().Set("unknown", {64, 32});
    EXPECT_TRUE(fitter.Fit());
    // Only the horizontal axis is fitted, so the width follows the sprite while the height stays
    // 40 rather than 32.
    EXPECT_EQ(box.Size(), (Vector2{64, 40}));
}

TEST(TextMeasure, LinesAndCharactersAreCountedInCodePoints)
{
    struct Case
    {
        const char* text;
        Vector2 expected;
    };
    // Expected values are the longest line's length and the number of lines. A trailing newline
    // opens another line, so "ab\n" has two, but an empty text has none. The accented letter is
    // two bytes in UTF-8 and counts once, giving 5 for six bytes.
    const Case cases[] = {
        {"", {0, 0}},     {"abc", {3, 1}},          {"ab\ncdef", {4, 2}},
        {"ab\n", {2, 2}}, {"h\xC3\xA9llo", {5, 1}}, {"\n\n", {0, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::MeasureLines(c.text), c.expected);
    }
}
