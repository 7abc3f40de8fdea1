/*
 * Checks how a RectTransform turns anchors, pivot, offset and size into rectangles, first in
 * layout units through LocalRect and Rect, then in pixels through ScreenRect and the canvas scale
 * factor. Tables drive the plain arithmetic; the other tests build small hierarchies with the
 * fixture's Element helper and compare results with ExpectRect. No test here steps a frame: fields
 * are set and the getters read at once, so results must follow the current fields, scales and
 * screen size without a layout pass. The origin is the bottom-left corner and y points up.
 */
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSpace.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using namespace Engine;
using UiTesting::UiFixture;

namespace
{
// Compares part by part with a tolerance, because scaling and anchor fractions leave small
// rounding errors that an exact comparison would report. A negative width or height is compared as
// it stands.
void ExpectRect(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// On each axis the size is the anchor span times the parent's size, plus sizeDelta. The pivot
// point lies the pivot's fraction of the way along the anchor span, moved by anchoredPosition, and
// the corner is that point minus pivot times size.
struct RectCase
{
    const char* name;
    UiRect parent;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;
};

// Far-corner row: anchors .25 to .75 of 400 span 100 to 300, so the width is 200 + 20 = 220; pivot
// 1 holds the right edge at 300 and the left edge lands on 80. Negative row: the centre is 200 and
// the width -10, so x is 200 - 0.5 * -10 = 205, with no swap of edges.
const RectCase rectCases[] = {
    {"centred defaults",
     {0, 0, 400, 200},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {150, 50, 100, 100}},
    {"bottom-left corner", {0, 0, 400, 200}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {10, 20, 50, 30}},
    {"top-right corner inset",
     {0, 0, 400, 200},
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {50, 30},
     {340, 160, 50, 30}},
    {"top-left pivot", {0, 0, 400, 200}, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {20, 10}, {5, 185, 20, 10}},
    {"full stretch", {0, 0, 400, 200}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 400, 200}},
    {"stretch with margins",
     {0, 0, 400, 200},
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -40},
     {10, 20, 380, 160}},
    {"horizontal stretch, bottom pivot",
     {0, 0, 400, 200},
     {0, .5f},
     {1, .5f},
     {.5f, 0},
     {0, 10},
     {0, 50},
     {0, 110, 400, 50}},
    {"partial stretch, pivot at its corner",
     {0, 0, 400, 200},
     {.25f, 0},
     {.75f, 1},
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 0, 200, 200}},
    {"stretched, pivot at the far corner grows the other way",
     {0, 0, 400, 200},
     {.25f, 0},
     {.75f, 1},
     {1, 1},
     {0, 0},
     {20, 0},
     {80, 0, 220, 200}},
    {"parent away from the origin",
     {100, 50, 400, 200},
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {50, 30},
     {110, 70, 50, 30}},
    {"negative size stays as given",
     {0, 0, 400, 200},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {-10, 10},
     {205, 95, -10, 10}},
};
} // namespace

TEST_F(UiFixture, RectTransformLocalRectFollowsAnchorsPivotAndSize)
{
    // One element serves every row, so a row has to set all five layout fields or it would inherit
    // values from the row before. LocalRect takes the parent rectangle as an argument, which keeps
    // the canvas size out of the result.
    RectTransform& rect = Element(canvasObject, "E", 0, 0, 0, 0);
    for (const RectCase& c : rectCases)
    {
        SCOPED_TRACE(c.name);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.LocalRect(c.parent), c.expected);
    }
}

// The blend is made between the logarithms of the two ratios. For 1080x2400 against 1080x1920 the
// ratios are 1 and 1.25, so a match of 0.5 gives sqrt(1 * 1.25), not the plain mean 1.125. A match
// of 7 acts as 1.
TEST_F(UiFixture, CanvasScaleFactorMatchesWidthHeightOrTheirLogBlend)
{
    struct Case
    {
        int screenW, screenH;
        Vector2 reference;
        float match;
        float expected;
    };
    // From the fifth row on, each row differs from the one before in a single input: the match,
    // the reference or the screen size. A factor remembered from an earlier row would show up
    // here.
    const Case cases[] = {
        {1080, 1920, {1080, 1920}, 0.0f, 1.0f},        {540, 960, {1080, 1920}, 0.0f, 0.5f},
        {1440, 2560, {1080, 1920}, 1.0f, 4.0f / 3.0f}, {1080, 2400, {1080, 1920}, 0.0f, 1.0f},
        {1080, 2400, {1080, 1920}, 1.0f, 1.25f},       {1080, 2400, {1080, 1920}, 0.5f, std::sqrt(1.25f)},
        {1080, 2400, {1080, 1920}, 7.0f, 1.25f},       {1080, 2400, {540, 1200}, 7.0f, 2.0f},
        {1080, 2400, {540, 1200}, 0.0f, 2.0f},         {540, 1200, {540, 1200}, 0.0f, 1.0f},
    };
    // One canvas through the whole table: each change of one input alone must reach the factor.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
        ASSERT_TRUE(input.SetScreenSize(c.screenW, c.screenH));
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
    }
}

TEST_F(UiFixture, CanvasWithoutAPositiveReferenceKeepsScaleOneAndWarnsOnce)
{
    LogCapture log;
    // One zero component is enough to make the reference unusable, even though the other is
    // positive. The factor is read twice to show that the second read falls back to 1 without
    // logging again.
    canvas.referenceResolution = {0.0f, 1920.0f};
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(log.Count("reference resolution must be positive"), 1u);
}

TEST_F(UiFixture, ScreenRectAppliesTheCanvasScaleFactor)
{
    // Half the reference on both axes, so the factor is 0.5 whatever the width or height match is.
    input.SetScreenSize(540, 960);
    RectTransform& full = Element(canvasObject, "Full", 0, 0, 0, 0);
    full.anchorMax = {1, 1};
    RectTransform& box = Element(full.Owner(), "Box", 100, 100, 200, 100);
    ExpectRect(full.Rect(), {0, 0, 1080, 1920});
    ExpectRect(full.ScreenRect(), {0, 0, 540, 960});
    ExpectRect(box.Rect(), {100, 100, 200, 100});
    ExpectRect(box.ScreenRect(), {50, 50, 100, 50});
}

TEST_F(UiFixture, LocalScaleScalesTheElementAndItsChildrenAboutThePivot)
{
    RectTransform& box = Element(canvasObject, "Box", 100, 100, 200, 100);
    box.pivot = {0.5f, 0.5f};
    box.anchoredPosition = {200, 150}; // centre of (100, 100, 200, 100)
    RectTransform& inner = Element(box.Owner(), "Inner", 0, 0, 50, 50);
    // The drawn corner is 200 - 2 * 100 = 0 across and 150 - 2 * 50 = 50 up. The inner element
    // shares the box's lower-left corner, so it starts at the same point and doubles to 100 x 100.
    box.GetTransform().SetLocalScale({2, 2, 1});
    // The layout rectangle ignores scales; the drawn one grows about the centre (200, 150).
    ExpectRect(box.Rect(), {100, 100, 200, 100});
    ExpectRect(box.ScreenRect(), {0, 50, 400, 200});
    ExpectRect(inner.ScreenRect(), {0, 50, 100, 100});
    EXPECT_NEAR(box.ScreenPivot().x, 200, 1e-3f);
    EXPECT_NEAR(box.ScreenPivot().y, 150, 1e-3f);

    // A mirrored element still reports a positive width: flipping about the centre swaps the left
    // and right edges, and the rectangle comes out the same as unscaled.
    box.GetTransform().SetLocalScale({-1, 1, 1});
    ExpectRect(box.ScreenRect(), {100, 100, 200, 100});
}

TEST_F(UiFixture, ObjectsWithoutARectangleHandTheirParentsSpaceOn)
{
    RectTransform& box = Element(canvasObject, "Box", 100, 100, 200, 100);
    // A plain object between two rectangles adds no offset, so the leaf is placed against the box:
    // 100 + 10 = 110 on both axes.
    SceneObject& plain = box.Owner().CreateChild("Plain");
    RectTransform& leaf = Element(plain, "Leaf", 10, 10, 20, 20);
    ExpectRect(leaf.Rect(), {110, 110, 20, 20});
}

TEST_F(UiFixture, RectangleOutsideEveryCanvasIsPlacedOnTheScreenInPixels)
{
    SceneObject& loose = scene.CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    rect.sizeDelta = {80, 40};
    // The size is set after the element is built, so the top-right anchor must be resolved when
    // the rectangle is read: 800 - 80 = 720 and 600 - 40 = 560.
    input.SetScreenSize(800, 600);
    ExpectRect(rect.ScreenRect(), {720, 560, 80, 40});
    EXPECT_EQ(rect.RootCanvas(), nullptr);
}

TEST_F(UiFixture, NestedCanvasIsAnElementOfTheOuterOne)
{
    input.SetScreenSize(540, 960);
    RectTransform& panel = Element(canvasObject, "Panel", 100, 200, 300, 300);
    Canvas& inner = panel.Owner().AddComponent<Canvas>();
    // Used on its own, this reference would give a factor of at least 54 instead of 0.5.
    inner.referenceResolution = {10, 10}; // ignored: the outer canvas sets the scale
    RectTransform& leaf = Element(panel.Owner(), "Leaf", 0, 0, 100, 100);
    EXPECT_TRUE(inner.IsNested());
    EXPECT_FALSE(canvas.IsNested());
    EXPECT_EQ(leaf.RootCanvas(), &canvas);
    ExpectRect(leaf.ScreenRect(), {50, 100, 50, 50});
}

TEST_F(UiFixture, SettersKeepTheDrawnGeometry)
{
    input.SetScreenSize(540, 960); // scale factor 0.5
    RectTransform& parent = Element(canvasObject, "Parent", 0, 0, 400, 200);
    RectTransform& rect = Element(parent.Owner(), "E", 0, 0, 0, 0);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 0.5f};

    // Height works the same way with a negative result: the anchors span the parent's full 200, so
    // 120 needs a sizeDelta.y of -80.
    rect.SetSize({250, 120});
    EXPECT_NEAR(rect.Size().x, 250, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 120, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta.x, 50, 1e-3f); // the anchors already span 200

    // The pivot is given in pixels, so at factor 0.5 it stands at (60, 80) in canvas units. With a
    // size of 250 x 120 the rectangle becomes (-65, 20, 250, 120).
    rect.SetScreenPivot({30, 40});
    EXPECT_NEAR(rect.ScreenPivot().x, 30, 1e-3f);
    EXPECT_NEAR(rect.ScreenPivot().y, 40, 1e-3f);

    const UiRect before = rect.Rect();
    // Both anchors collapse onto the parent's top-left corner and no longer span anything, so
    // anchoredPosition and sizeDelta have to be recomputed for the rectangle to stay where it was.
    rect.SetAnchorsKeepingRect({0, 1}, {0, 1});
    ExpectRect(rect.Rect(), before);
    EXPECT_EQ(rect.anchorMin, (Vector2{0, 1}));
    EXPECT_EQ(rect.anchorMax, (Vector2{0, 1}));
}
