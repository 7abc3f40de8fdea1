/*
 * Checks how interface elements turn into paint items measured in game pixels. The fixture
 * supplies a canvas and its events; a test adds styled elements, then Convert builds the draw list
 * and turns it into paint items. Elements must be complete before Convert runs, because the checks
 * read the items it produced. The first test covers scale, tint and fading, the second clipping
 * and what is left out.
 */
#include "engine/render/PaintList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace
{
class PaintListInterfaceTest : public UiTesting::UiFixture
{
protected:
    UiDrawList drawList;
    PaintList paint;

    // Clear comes before AddInterface so that the sizes and indexes checked afterwards count this
    // conversion alone.
    void Convert()
    {
        drawList.Build(Events());
        paint.Clear();
        paint.AddInterface(drawList);
    }
};

TEST_F(PaintListInterfaceTest, StyleSizesBecomeGamePixelsAndFadeWithTheElement)
{
    // Twice the reference width: two screen pixels a canvas unit.
    input.SetScreenSize(2160, 3840);
    auto& rect = Element(canvasObject, "Button", 10, 20, 100, 50);
    rect.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = rect.Owner().AddComponent<Image>();
    image.spriteName = "button";
    image.color = Color(1, 1, 1, 1);
    image.SetTint(Color(0.5f, 1, 1, 1));
    image.cornerRadius = 8;
    image.borderWidth = 3;
    image.borderColor = Color(1, 0, 0, 1);
    image.shadowColor = Color(0, 0, 0, 0.8f);
    image.shadowOffset = {2, -4};
    image.shadowBlur = 5;
    image.sliceMin = {6, 7};
    image.sliceMax = {8, 9};
    Convert();

    ASSERT_EQ(paint.Size(), 1u);
    const PaintList::Item& item = paint.Items()[0];
    EXPECT_EQ(item.kind, PaintList::Item::Kind::Rect);
    EXPECT_EQ(item.image, "button");
    EXPECT_EQ(item.rect, (UiRect{20, 40, 200, 100}));
    EXPECT_FLOAT_EQ(item.cornerRadius, 16);
    EXPECT_FLOAT_EQ(item.borderWidth, 6);
    EXPECT_FLOAT_EQ(item.shadowBlur, 10);
    EXPECT_EQ(item.shadowOffset, (Vector2{4, -8}));
    // The slice insets keep the values set on the image, and the factor of 2 travels beside them
    // in slicePixels, unlike the corner radius, which is already multiplied: 8 becomes 16.
    EXPECT_FLOAT_EQ(item.slicePixels, 2);
    EXPECT_EQ(item.sliceMin, (Vector2{6, 7}));
    EXPECT_EQ(item.sliceMax, (Vector2{8, 9}));
    EXPECT_EQ(item.color, (Color{0.5f, 1, 1, 0.5f}));
    // Red 1 times tint 0.5 gives 0.5, and alpha 1 times the group's 0.5 gives 0.5.
    EXPECT_EQ(item.borderColor, (Color{0.5f, 0, 0, 0.5f})) << "tinted like the fill";
    EXPECT_EQ(item.shadowColor, (Color{0, 0, 0, 0.4f})) << "faded, not tinted";
    EXPECT_FALSE(item.clipped);
}

TEST_F(PaintListInterfaceTest, WrapAndMaskClipAreCarriedAndWhatAnEmptyMaskHidesIsLeftOut)
{
    SceneObject& viewport = Element(canvasObject, "Viewport", 0, 0, 300, 200).Owner();
    viewport.AddComponent<RectMask>();
    Text& text = Element(viewport, "Text", 0, 0, 300, 200).Owner().AddComponent<Text>();
    text.text = "a long question";
    text.wrap = true;
    SceneObject& closed = Element(viewport, "Closed", 0, 0, 0, 0).Owner();
    closed.AddComponent<RectMask>();
    Element(closed, "Hidden", 0, 0, 100, 100).Owner().AddComponent<Image>();
    // A transparent image with a visible outline still paints.
    Image& outline = Element(canvasObject, "Outline", 0, 0, 50, 50).Owner().AddComponent<Image>();
    outline.color = Color::Clear();
    outline.borderWidth = 2;
    Convert();

    // Three elements could draw, but the 100 x 100 image lies under a mask of zero size, so the
    // text and the outline remain. The assertion stops the test before a missing item is indexed.
    ASSERT_EQ(paint.Size(), 2u);
    const PaintList::Item& drawn = paint.Items()[0];
    EXPECT_EQ(drawn.kind, PaintList::Item::Kind::Text);
    EXPECT_TRUE(drawn.wrap);
    EXPECT_TRUE(drawn.clipped);
    EXPECT_EQ(drawn.clip, (UiRect{0, 0, 300, 200}));
    EXPECT_FLOAT_EQ(paint.Items()[1].borderWidth, 2);
}
} // namespace
