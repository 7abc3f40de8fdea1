/*
 * Builds interface elements on a canvas, paints them through the GL painter and checks the pixels
 * read back, along with the painter's own counts of quads, text lines and draw calls. Most tests
 * add elements below canvasObject, call PaintInterface and then probe with At, whose y runs
 * upwards from the bottom. The counts tell of the latest paint, so they are read before painting
 * again. Two tests do without the fixture: one brings up a desktop core context of its own, the
 * other has no context at all. The last two check what the painter shares with the runtime: font
 * metrics and the assets folder.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/render/gl/ui/GlInterfacePainter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLines.h"
#include "tests/engine/render/gl/ui/InterfacePaintFixture.h"
#include "tests/support/AllocationCounter.h"

#include <epoxy/gl.h>

using namespace Engine;
using InterfaceTesting::Rgb;
using InterfaceTesting::ToRgb;

namespace
{
// Positions given to these helpers count from the parent's lower-left corner: a child at (80, -20)
// in a parent at (40, 40) starts at (120, 20) on the canvas.
class GlInterfacePainterTest : public InterfaceTesting::InterfacePaintFixture
{
protected:
    Image& AddImage(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                    const Color& color)
    {
        // The component is handed back so that a test can still set its sprite, corners or shadow;
        // nothing is drawn before the next paint.
        Image& image = Element(parent, name, x, y, w, h).Owner().AddComponent<Image>();
        image.color = color;
        return image;
    }
    // Rows (game y, bottom first) where the column range holds a pixel near `ink`.
    std::vector<int> InkRows(const Rgb& ink, float x0, float x1) const
    {
        // x0 is included and x1 is not. The wide tolerance of 60 also takes in pixels at the
        // letters' soft edges.
        std::vector<int> rows;
        for (int y = 0; y < Height; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                if (At(static_cast<float>(x), static_cast<float>(y)).Near(ink, 60))
                {
                    rows.push_back(y);
                    // Leaving the column loop here enters a row once at most, so the rows rise
                    // strictly, which Bands relies on.
                    break;
                }
        return rows;
    }
    // Runs of consecutive rows: the text lines as drawn.
    static int Bands(const std::vector<int>& rows)
    {
        // A band starts at the first row and after a gap: rows 10, 11, 12, 20, 21 give two bands,
        // and no rows give none. Two text lines count as two only if at least one row without ink
        // lies between them.
        int bands = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] != rows[i - 1] + 1) ++bands;
        return bands;
    }
    // A white label filling `box`.
    Text& Label(const UiRect& box, const std::string& words, int fontSize, bool wrap)
    {
        Text& text =
            Element(canvasObject, "Label", box.x, box.y, box.width, box.height).Owner().AddComponent<Text>();
        text.text = words;
        text.fontSize = fontSize;
        text.wrap = wrap;
        text.color = Color::White();
        return text;
    }
    // A static object because PaintedOutside takes the ink it looks for by pointer; called without
    // one, it looks for anything that is not background.
    static constexpr Rgb White{255, 255, 255};
};

TEST_F(GlInterfacePainterTest, PngAndSvgImagesShowTheirColoursAtTheirPlaces)
{
    // Found by name: images/quads.png and icons/halves.svg below the test data's interface folder.
    AddImage(canvasObject, "Png", 20, 40, 120, 120, Color::White()).spriteName = "quads";
    AddImage(canvasObject, "Svg", 180, 40, 120, 120, Color::White()).spriteName = "halves";
    PaintInterface();
    Save("interface-images");

    struct Probe
    {
        const char* what;
        float x, y;
        Rgb expected;
    };
    // The png covers x 20 to 140 and y 40 to 160, so its quadrants meet at (80, 100). The svg's
    // halves meet at x 240, which makes 239 the last column of the blue one: a small picture
    // scaled up would blend the two colours there.
    const Probe probes[] = {
        {"png upper left is red", 50, 130, {230, 30, 30}},
        {"png upper right is green", 110, 130, {30, 200, 40}},
        {"png lower left is blue", 50, 70, {30, 60, 230}},
        {"png lower right is yellow", 110, 70, {240, 220, 20}},
        {"svg left half is blue", 210, 100, {0x20, 0x60, 0xe0}},
        {"svg stays sharp next to its edge", 239, 100, {0x20, 0x60, 0xe0}},
        {"svg right half is orange", 270, 100, {0xf0, 0x80, 0x20}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(At(p.x, p.y).Near(p.expected)) << p.what << ": " << At(p.x, p.y);
    EXPECT_TRUE(IsBackground(10, 100)) << "left of the png";
    EXPECT_TRUE(IsBackground(160, 100)) << "between the images";
    EXPECT_TRUE(IsBackground(250, 200)) << "above the svg";
}

TEST_F(GlInterfacePainterTest, ImagesAreTintedAndAMissingOrBrokenFileDrawsThePlainShape)
{
    Image& tinted = AddImage(canvasObject, "Tinted", 20, 40, 80, 80, Color::White());
    tinted.spriteName = "quads";
    tinted.SetTint(Color(0.5f, 0.5f, 0.5f, 1.0f));
    AddImage(canvasObject, "Missing", 120, 40, 80, 80, Color(0.2f, 0.8f, 0.4f, 1.0f)).spriteName =
        "no-such-sprite";
    // This name has a file that cannot be read, while the one above has no file at all. Both fall
    // back to the image's own colour, but only the unreadable file is worth a warning.
    AddImage(canvasObject, "Broken", 220, 40, 80, 80, Color(0.9f, 0.5f, 0.1f, 1.0f)).spriteName = "broken";
    // Sprites are looked up while painting, so the capture has to stand before the first paint.
    LogCapture log;
    PaintInterface();
    // The point lies in the red upper-left quadrant, and the tint halves its 230, 30, 30 to 115,
    // 15, 15.
    EXPECT_TRUE(At(40, 100).Near({115, 15, 15})) << "half-tinted red: " << At(40, 100);
    EXPECT_TRUE(At(160, 80).Near(ToRgb(Color(0.2f, 0.8f, 0.4f, 1.0f)))) << At(160, 80);
    EXPECT_TRUE(At(260, 80).Near(ToRgb(Color(0.9f, 0.5f, 0.1f, 1.0f)))) << At(260, 80);
    EXPECT_TRUE(log.Contains("broken.png", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("no-such-sprite", LogLevel::Warning))
        << "a sprite without a file is a plain shape";
    // Looked up once: painting again neither loads nor warns again.
    LogCapture again;
    PaintInterface();
    EXPECT_FALSE(again.Contains("broken.png", LogLevel::Warning));
}

TEST_F(GlInterfacePainterTest, AMaskedPageDrawsNothingOutsideItsMask)
{
    // A paged strip: the viewport masks three pages laid side by side, the second one half in view.
    SceneObject& viewport = Element(canvasObject, "Viewport", 60, 40, 200, 160).Owner();
    viewport.AddComponent<RectMask>();
    AddImage(viewport, "ViewportBack", 0, 0, 200, 160, Color(0.3f, 0.3f, 0.35f, 1.0f));
    // The content starts 100 left of the viewport, at canvas x -40. The pages then cover x -30 to
    // 150, 170 to 350 and 370 to 550, of which the mask lets 60 to 260 through.
    SceneObject& content = Element(viewport, "Content", -100, 0, 600, 160).Owner();
    const Color pages[] = {Color(0.9f, 0.2f, 0.2f, 1.0f), Color(0.2f, 0.8f, 0.3f, 1.0f),
                           Color(0.2f, 0.3f, 0.9f, 1.0f)};
    for (int i = 0; i < 3; ++i)
    {
        Image& page = AddImage(content, "Page" + std::to_string(i), static_cast<float>(i) * 200.0f + 10.0f,
                               10, 180, 140, pages[i]);
        page.cornerRadius = 12;
        // Corners, shadow and caption are there because they have to obey the mask as well as the
        // plain fill; the scan below does not care which of them painted a pixel.
        page.shadowColor = Color(0, 0, 0, 0.6f);
        page.shadowOffset = {6, -6};
        page.shadowBlur = 4;
        Text& caption = Element(page.Owner(), "Caption", 0, 0, 180, 140).Owner().AddComponent<Text>();
        caption.text = "Page";
        caption.fontSize = 28;
        caption.color = Color::White();
    }
    PaintInterface();
    Save("interface-mask");

    const UiRect mask{60, 40, 200, 160};
    // Inside: the first page's right part, the gap, the second page's left part.
    EXPECT_TRUE(At(100, 120).Near(ToRgb(pages[0]))) << At(100, 120);
    EXPECT_TRUE(At(200, 120).Near(ToRgb(pages[1]))) << At(200, 120);
    // Outside: the first page's left part, the second page's right part and the third page, the shadows.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // A pixel is judged by its centre: column 259 has its centre at 259.5 and is inside,
            // column 260 at 260.5 is outside.
            if (mask.Contains({fx + 0.5f, fy + 0.5f})) continue;
            // An assertion rather than an expectation, so that a broken mask stops at the first
            // stray pixel instead of reporting thousands.
            ASSERT_TRUE(IsBackground(fx, fy))
                << "painted outside the mask at (" << x << ", " << y << "): " << At(fx, fy);
        }
}

TEST_F(GlInterfacePainterTest, PagesScrolledOutOfTheirMaskCostNoQuads)
{
    SceneObject& viewport = Element(canvasObject, "Viewport", 60, 40, 200, 160).Owner();
    viewport.AddComponent<RectMask>();
    for (int i = 0; i < 10; ++i)
    {
        // Pages are 200 wide and 220 apart: page 0 fills the mask from x 60 to 260 and page 1
        // starts at 280. The shadow has no sideways offset, so a blur of 6 does not bring it back
        // into view.
        Image& page = AddImage(viewport, "Page" + std::to_string(i), static_cast<float>(i) * 220.0f, 0, 200,
                               160, Color(0.2f, 0.8f, 0.3f, 1.0f));
        page.shadowColor = Color(0, 0, 0, 0.5f);
        page.shadowOffset = {0, -8};
        page.shadowBlur = 6;
    }
    PaintInterface();
    // The first page and its shadow, each a flat inside and a rim of four quads; the second starts 20
    // pixels past the mask, beyond its shadow's reach.
    EXPECT_EQ(painter.Quads(), 10u);
    EXPECT_TRUE(At(160, 120).Near({51, 204, 77})) << At(160, 120);
}

TEST_F(GlInterfacePainterTest, NestedMasksClipToTheirIntersection)
{
    SceneObject& outer = Element(canvasObject, "Outer", 40, 40, 160, 160).Owner();
    outer.AddComponent<RectMask>();
    SceneObject& inner = Element(outer, "Inner", 80, -20, 160, 100).Owner();
    inner.AddComponent<RectMask>();
    // The fill reaches from (-80, -180) to (520, 420) on the canvas, well past both masks, so its
    // visible edges can come only from them.
    AddImage(inner, "Fill", -200, -200, 600, 600, Color(0.95f, 0.85f, 0.2f, 1.0f));
    PaintInterface();
    const UiRect both{120, 40, 80, 80}; // x 120..200 (outer's right), y 40..120 (inner's top is 20 + 100)
    EXPECT_TRUE(At(160, 80).Near({242, 217, 51})) << At(160, 80);
    // The outer mask spans x 40 to 200 and the inner one x 120 to 280, so x 100 and x 220 each lie
    // in just one of them.
    EXPECT_TRUE(IsBackground(100, 80)) << "inside the outer mask only";
    EXPECT_TRUE(IsBackground(220, 80)) << "inside the inner mask only";
    EXPECT_TRUE(IsBackground(160, 130)) << "above the inner mask";
    EXPECT_FALSE(PaintedOutside(both));
}

TEST_F(GlInterfacePainterTest, ALongTextWrapsInsideItsBoxOnTheLinesTheLayoutMeasures)
{
    const UiRect box{30, 30, 180, 180};
    Text& text = Label(box, "Do you want to spend twenty diamonds to continue from the last wave?", 24, true);
    text.alignment = Alignment::UpperLeft;
    PaintInterface();
    Save("interface-wrap");

    // Widths go in and come out in font sizes, here 180 / 24 = 7.5, and y is the number of lines.
    // The metrics are the painter's own, so layout and drawing are compared on the same font.
    const Vector2 measured = Text::MeasureLines(text.text, box.width / static_cast<float>(text.fontSize),
                                                painter.Atlas().Metrics());
    // With one or two lines the checks below would say little about wrapping.
    ASSERT_GT(measured.y, 2.0f) << "the text should need several lines in this box";
    EXPECT_LE(measured.x * static_cast<float>(text.fontSize), box.width);
    EXPECT_EQ(painter.TextLines(), static_cast<std::size_t>(measured.y));
    // The painter's count is checked against the picture too: the lines must show as separate
    // bands of white rows.
    EXPECT_EQ(Bands(InkRows({255, 255, 255}, 0, Width)), static_cast<int>(measured.y));
    EXPECT_FALSE(PaintedOutside(box, &White)) << "wrapped text stays in its box";

    // The same text unwrapped is one line, wider than the box: it runs out on the right.
    text.wrap = false;
    PaintInterface();
    EXPECT_EQ(painter.TextLines(), 1u);
    EXPECT_TRUE(PaintedOutside(box, &White));
}

TEST_F(GlInterfacePainterTest, AWordWiderThanTheBoxBreaksBetweenItsLetters)
{
    const UiRect box{40, 40, 90, 160};
    Label(box, "Supercalifragilistic", 26, true);
    PaintInterface();
    // The word has no space to break at, and a line holds only 90 / 26, about 3.5 font sizes, for
    // its 20 letters. The exact number of lines depends on the font's letter widths, hence a lower
    // bound.
    EXPECT_GE(painter.TextLines(), 3u);
    EXPECT_FALSE(PaintedOutside(box, &White));
}

TEST_F(GlInterfacePainterTest, CharactersBeyondLatinArePackedIntoTheAtlasOnceOnFirstUse)
{
    Label({20, 20, 280, 200}, "\xCE\xA9 \xE2\x82\xAC \xCE\xA9", 40, false); // Omega, euro, omega
    // Taken before painting, so glyphs already in the atlas do not count. The label has two
    // different new characters; the repeated omega and the spaces must add nothing.
    const std::size_t before = painter.Atlas().GlyphCount();
    PaintInterface();
    EXPECT_EQ(painter.Atlas().GlyphCount(), before + 2);
    // An empty box leaves the whole output outside it, so this asks whether any white was painted
    // at all.
    EXPECT_TRUE(PaintedOutside({0, 0, 0, 0}, &White)) << "the new glyphs are drawn";
    PaintInterface();
    EXPECT_EQ(painter.Atlas().GlyphCount(), before + 2) << "packed once";
}

TEST_F(GlInterfacePainterTest, ARoundedRectangleHasBackgroundCornersItsColourInsideAndItsBorderAtTheEdge)
{
    const Color fill(0.95f, 0.6f, 0.15f, 1.0f);
    const Color border(0.2f, 0.1f, 0.05f, 1.0f);
    Image& button = AddImage(canvasObject, "Button", 60, 60, 200, 120, fill);
    button.cornerRadius = 40;
    button.borderWidth = 6;
    button.borderColor = border;
    button.shadowColor = Color(0, 0, 0, 0.8f);
    button.shadowOffset = {0, -10};
    button.shadowBlur = 3;
    PaintInterface();
    Save("interface-rounded");

    // The corner's arc has its centre at (100, 100) and a radius of 40, and this pixel is about 53
    // away. From the shadow's arc, 10 lower, it is still about 46 away, so the shadow does not
    // darken it either.
    EXPECT_TRUE(IsBackground(62, 62)) << "lower-left corner " << At(62, 62);
    EXPECT_TRUE(IsBackground(257, 177)) << "upper-right corner " << At(257, 177);
    EXPECT_TRUE(At(160, 120).Near(ToRgb(fill))) << "centre " << At(160, 120);
    // The button's top is at y 180 and its left side at x 60, so both probes fall within the 6
    // pixels of border.
    EXPECT_TRUE(At(160, 177).Near(ToRgb(border))) << "top edge " << At(160, 177);
    EXPECT_TRUE(At(62, 120).Near(ToRgb(border))) << "left edge " << At(62, 120);
    // The shadow shows below the button, darker than the background; not above it.
    const Rgb below = At(160, 55);
    // The button ends at y 60 and its shadow, moved down by 10, at y 50, so y 55 shows shadow
    // alone. Above, the shadow's top is at 170, hidden behind the button.
    const Rgb back = ToRgb(Background);
    EXPECT_LT(below.r + below.g + below.b, back.r + back.g + back.b - 20) << below;
    EXPECT_TRUE(IsBackground(160, 185)) << At(160, 185);
}

// A large box is painted as a flat inside and a distance-field rim: a half-transparent one shows no
// seam between them (no pixel blended twice, none left out) along a row and a column through it.
TEST_F(GlInterfacePainterTest, ALargeTranslucentPanelIsEvenAcrossItsInsideAndRim)
{
    Image& panel = AddImage(canvasObject, "Panel", 40, 40, 240, 160, Color(0.9f, 0.3f, 0.2f, 0.5f));
    panel.cornerRadius = 20;
    panel.borderWidth = 4;
    panel.borderColor = Color(0.1f, 0.1f, 0.6f, 0.5f);
    panel.shadowColor = Color(0, 0, 0, 0.4f);
    panel.shadowOffset = {0, -6};
    panel.shadowBlur = 4;
    PaintInterface();
    // Evenness is measured against the panel's own centre, not a computed blend. The background
    // check is needed because a panel that was not painted would be even as well.
    const Rgb centre = At(160, 120);
    EXPECT_FALSE(IsBackground(160, 120)) << centre;
    // The row starts 6 pixels in, past the 4 of border. The column keeps 26 from either end: the
    // shadow's top edge, at y 194, lies behind the upper part of the translucent panel.
    for (int x = 46; x < 274; ++x)
        ASSERT_TRUE(At(static_cast<float>(x), 120).Near(centre, 2)) << "row at x " << x;
    for (int y = 66; y < 174; ++y)
        ASSERT_TRUE(At(160, static_cast<float>(y)).Near(centre, 2)) << "column at y " << y;
}

TEST_F(GlInterfacePainterTest, ARoundSpriteIsAnEllipse)
{
    AddImage(canvasObject, "Dot", 100, 60, 120, 120, Color(0.3f, 0.9f, 0.5f, 1.0f)).spriteName = "circle";
    PaintInterface();
    EXPECT_TRUE(At(160, 120).Near({77, 230, 128})) << At(160, 120);
    // The circle has its centre at (160, 120) and a radius of 60. This pixel is about 78 away,
    // though inside the image's rectangle; the one at y 63 is about 57 away and still covered.
    EXPECT_TRUE(IsBackground(104, 64)) << At(104, 64);
    EXPECT_TRUE(At(160, 63).Near({77, 230, 128})) << "bottom of the circle " << At(160, 63);
}

TEST_F(GlInterfacePainterTest, ANineSlicedImageKeepsItsCornersAndStretchesItsMiddle)
{
    // frame.png: 16 x 16, a 4-pixel magenta border round a cyan middle; sliced at 4, one unit a pixel.
    Image& panel = AddImage(canvasObject, "Panel", 40, 40, 240, 120, Color::White());
    panel.spriteName = "frame";
    panel.sliceMin = {4, 4};
    panel.sliceMax = {4, 4};
    PaintInterface();
    const Rgb magenta{220, 40, 200};
    const Rgb cyan{40, 210, 220};
    EXPECT_TRUE(At(41, 41).Near(magenta)) << At(41, 41);
    EXPECT_TRUE(At(42, 100).Near(magenta)) << "left edge " << At(42, 100);
    // This probe tells slicing from plain stretching: stretched as a whole, the border would be
    // 240 x 4 / 16 = 60 pixels wide here and the pixel magenta.
    EXPECT_TRUE(At(50, 100).Near(cyan)) << "just inside the 4-pixel edge " << At(50, 100);
    EXPECT_TRUE(At(160, 157).Near(magenta)) << "top edge " << At(160, 157);
    EXPECT_TRUE(At(160, 100).Near(cyan)) << "middle " << At(160, 100);
}

TEST_F(GlInterfacePainterTest, CanvasGroupAlphaFadesShapesAndTheirShadows)
{
    Image& panel = AddImage(canvasObject, "Panel", 60, 60, 200, 120, Color(1, 1, 1, 1));
    auto& group = panel.Owner().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    PaintInterface();
    const Rgb back = ToRgb(Background);
    // At alpha 0.5 white and background count half each. The tolerance of 4 leaves room for the
    // whole-number division and for rounding in the blend.
    const Rgb half{(255 + back.r) / 2, (255 + back.g) / 2, (255 + back.b) / 2};
    EXPECT_TRUE(At(160, 120).Near(half, 4)) << At(160, 120) << " vs " << half;
}

TEST_F(GlInterfacePainterTest, BatchesIntoFewDrawCallsAndAllocatesNothingOnceWarm)
{
    for (int i = 0; i < 60; ++i)
    {
        // Ten cells to a row, 30 apart and 26 wide, in rows 35 apart and 30 high: no two cells
        // overlap.
        Image& cell =
            AddImage(canvasObject, "Cell" + std::to_string(i), static_cast<float>(i % 10) * 30.0f + 5.0f,
                     static_cast<float>(i / 10) * 35.0f + 5.0f, 26, 30, Color(0.2f, 0.5f, 0.9f, 1.0f));
        cell.cornerRadius = 6;
        Text& label = Element(cell.Owner(), "Label", 0, 0, 26, 30).Owner().AddComponent<Text>();
        label.text = std::to_string(i);
        label.fontSize = 14;
        label.color = Color::White();
    }
    PaintInterface();
    Save("interface-batch");
    // Shapes take whatever texture is bound, so shapes and texts share one texture run: one draw.
    EXPECT_LE(painter.DrawCalls(), 2);
    // A floor, not the exact number: 60 cells and at least one digit for each of their 60 labels.
    EXPECT_GE(painter.Quads(), 120u);
    const std::size_t before = Testing::AllocationCount();
    // The paint above has already packed the digits and grown the buffers. Painting the same list
    // directly, without PaintInterface, keeps the cost of building the list out of the count.
    painter.Paint(list, Fit(), Width, Height);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}
} // namespace

namespace
{
// Needs a context of its own, made with forceCore, so the painter's shaders are built with the
// desktop version line.
TEST(GlInterfacePainterOnDesktopGl, PaintsTheSameShapesUnderTheDesktopCoreContext)
{
    if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
    GlContext gl;
    GlContext::Options options;
    options.visible = false;
    options.forceCore = true;
    options.width = 64;
    options.height = 64;
    ASSERT_TRUE(gl.Create(options)) << gl.FailureReason();
    GlInterfacePainter painter;
    ASSERT_TRUE(painter.Init(""));
    PaintList list;
    list.AddImage("", {16, 16, 32, 32}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.Paint(list, ScreenFit::Make({64, 64}, 64, 64), 64, 64);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(gl.ReadPixels(64, 64, rgba));
    // Rows come back top first, but the square from 16 to 48 sits in the middle of the 64 pixels,
    // so the probes hold whichever way up the picture is.
    const auto at = [&](int x, int y)
    { return &rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4]; };
    EXPECT_EQ(at(32, 32)[0], 255);
    EXPECT_EQ(at(4, 4)[0], 0);
    EXPECT_TRUE(GlContext::CheckErrors("desktop painter test"));
}

TEST(GlInterfacePainterWithoutContext, RefusesToStart)
{
    GlInterfacePainter painter;
    LogCapture log;
    // No context was made here, so Init has to notice that itself, log it and return false before
    // it relies on GL.
    EXPECT_FALSE(painter.Init(""));
    EXPECT_FALSE(painter.Ok());
    EXPECT_TRUE(log.Contains("no GL context", LogLevel::Error));
    // Painting a refused painter draws nothing and does not fail.
    PaintList list;
    list.AddImage("", {0, 0, 10, 10}, Color::White());
    painter.Paint(list, ScreenFit::Make({10, 10}, 10, 10), 10, 10);
    EXPECT_EQ(painter.DrawCalls(), 0);
}
} // namespace

namespace
{
class GlInterfacePainterFollowsTheRuntime : public InterfaceTesting::InterfacePaintFixture
{
};

// The painter shares its font through the runtime's FontMetrics service, and the same label then
// gives another answer without being changed itself.
TEST_F(GlInterfacePainterFollowsTheRuntime, TextsMeasureWithThePaintersFontOnceItHasPainted)
{
    Text& label = Element(canvasObject, "Label", 10, 10, 100, 40).Owner().AddComponent<Text>();
    label.text = "WWWW";
    label.fontSize = 20;
    // Without a font the four letters come to 40 at size 20, half the font size for each.
    EXPECT_FLOAT_EQ(label.PreferredSize().x, 40.0f) << "before: the estimate";
    PaintInterface();
    const FontMetrics* metrics = runtime.TryService<FontMetrics>();
    ASSERT_NE(metrics, nullptr);
    EXPECT_TRUE(metrics->HasFont());
    // MeasureTextRun answers in font sizes, so the label's 20 turns it into the label's units.
    EXPECT_FLOAT_EQ(label.PreferredSize().x, MeasureTextRun("WWWW", painter.Atlas().Metrics()) * 20.0f);
}

TEST_F(GlInterfacePainterFollowsTheRuntime, SpriteNamesResolveBelowTheRuntimesAssetsFolder)
{
    GlInterfacePainter fresh;
    ASSERT_TRUE(fresh.Init(""));
    // Set after Init, so the painter can learn the folder only when it paints.
    runtime.Service<AssetDatabase>().SetRoot(KESTRUNE_TEST_DATA_DIR "/interface");
    list.Clear();
    list.AddImage("quads", {20, 20, 80, 80}, Color::White());
    fresh.Paint(list, Fit(), Width, Height);
    EXPECT_EQ(fresh.Images().Folder(), KESTRUNE_TEST_DATA_DIR "/interface");
    EXPECT_EQ(fresh.Images().Size(), 1u);
    GlImageCache::Texture texture;
    EXPECT_TRUE(fresh.Images().TryGet("quads", texture));
    // The size of the picture in its file, not the 80 units it was painted at.
    EXPECT_EQ(texture.width, 8);
}
} // namespace
