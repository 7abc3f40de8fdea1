// The browser build's font reading (stb_truetype). Natively it is compared with the desktop's
// FontMetrics (SDL2_ttf); in the web check FontMetrics itself reads through it.

#include "engine/log/Log.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/ui/FontMetrics.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using Engine::FontMetrics;
using Engine::GlyphBitmap;
using Engine::TrueTypeFont;

namespace
{
// The font the game ships with on Debian (fonts-dejavu-core); the web build packs the same file.
const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_regular_file(DejaVuSans))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::string error;
        ASSERT_TRUE(_font.Load(DejaVuSans, FontMetrics::ReferencePixels, error)) << error;
    }

    TrueTypeFont _font;
};
} // namespace

TEST_F(TrueTypeFontTest, AdvancesKerningAndLinesMatchTheDesktopsFontMetrics)
{
    FontMetrics metrics;
    ASSERT_TRUE(metrics.LoadFont(DejaVuSans));
    const float em = FontMetrics::ReferencePixels;
    for (char32_t cp = 32; cp < 127; ++cp)
        EXPECT_NEAR(_font.Advance(cp) / em, metrics.Advance(cp), 1.0f / em) << static_cast<char>(cp);
    for (const char32_t cp : {U'é', U'ß', U'€', U'ж'})
        EXPECT_NEAR(_font.Advance(cp) / em, metrics.Advance(cp), 1.0f / em) << static_cast<int>(cp);
    EXPECT_NEAR(_font.LineSkip() / em, metrics.LineHeight(), 1.0f / em);
    EXPECT_LT(_font.Kerning(U'A', U'V'), 0.0f) << "the font kerns A and V together";
    EXPECT_NEAR(_font.Kerning(U'A', U'V') / em, metrics.Kerning(U'A', U'V'), 1.0f / em);
    // Figures measured with SDL2_ttf on the desktop, so the web build's reading is held to them too.
    EXPECT_EQ(_font.Advance(U'M'), 55.0f);
    EXPECT_EQ(_font.Advance(U'i'), 18.0f);
    EXPECT_EQ(_font.LineSkip(), 75);
}

TEST_F(TrueTypeFontTest, GlyphsAreCoverageBoxesPlacedFromThePenAndTheLinesTop)
{
    GlyphBitmap bitmap;
    ASSERT_TRUE(_font.RenderGlyph(U'H', bitmap));
    EXPECT_GT(bitmap.width, 20);
    EXPECT_GT(bitmap.height, 40);
    EXPECT_EQ(bitmap.coverage.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
    EXPECT_GE(bitmap.left, 0);
    // A capital's top is below the line's top and its foot on the baseline.
    EXPECT_GT(bitmap.top, 0);
    EXPECT_NEAR(bitmap.top + bitmap.height, _font.Ascent(), 1);
    // The stems are full, the middle between them above the bar is empty.
    EXPECT_EQ(bitmap.coverage[static_cast<std::size_t>(bitmap.height / 4) * bitmap.width + 1], 255);
    EXPECT_EQ(bitmap.coverage[static_cast<std::size_t>(bitmap.height / 4) * bitmap.width + bitmap.width / 2],
              0);

    ASSERT_TRUE(_font.RenderGlyph(U' ', bitmap));
    EXPECT_EQ(bitmap.width, 0) << "a space has only its advance";
    EXPECT_TRUE(bitmap.coverage.empty());
    EXPECT_GT(_font.Advance(U' '), 0.0f);

    EXPECT_FALSE(_font.RenderGlyph(U'\U0001F3AE', bitmap)) << "the font has no glyph for it";
    EXPECT_EQ(_font.Advance(U'\U0001F3AE'), 0.0f);
}

// The glyph atlas packs FontMetrics::RenderGlyph on every target: the browser's boxes and coverage
// must be the desktop's, or text would sit and weigh differently there.
TEST_F(TrueTypeFontTest, GlyphsMatchTheDesktopsFontMetricsGlyphs)
{
    FontMetrics metrics;
    GlyphBitmap none;
    EXPECT_FALSE(metrics.RenderGlyph(U'A', none)) << "the estimate has no glyphs";
    ASSERT_TRUE(metrics.LoadFont(DejaVuSans));
    for (const char32_t cp : {U'A', U'g', U'j', U'W', U'1', U'@', U'é', U'ж', U'€'})
    {
        SCOPED_TRACE(static_cast<int>(cp));
        GlyphBitmap desktop;
        GlyphBitmap browser;
        ASSERT_TRUE(metrics.RenderGlyph(cp, desktop));
        ASSERT_TRUE(_font.RenderGlyph(cp, browser));
        EXPECT_NEAR(browser.left, desktop.left, 1);
        EXPECT_NEAR(browser.top, desktop.top, 1);
        EXPECT_NEAR(browser.width, desktop.width, 2);
        EXPECT_NEAR(browser.height, desktop.height, 2);
        // The same ink, give or take the two rasterisers' edges.
        double inkDesktop = 0.0, inkBrowser = 0.0;
        for (const auto c : desktop.coverage)
            inkDesktop += c;
        for (const auto c : browser.coverage)
            inkBrowser += c;
        EXPECT_NEAR(inkBrowser, inkDesktop, inkDesktop * 0.05);
    }
    GlyphBitmap space;
    ASSERT_TRUE(metrics.RenderGlyph(U' ', space));
    EXPECT_EQ(space.width, 0);
    EXPECT_FALSE(metrics.RenderGlyph(U'\U0001F3AE', space));
}

TEST(TrueTypeFont, FileThatIsNoFontIsRefusedAndTheFontKept)
{
    TrueTypeFont font;
    std::string error;
    EXPECT_FALSE(font.Load("no/such/font.ttf", 64, error));
    EXPECT_EQ(error, "the file cannot be read");
    EXPECT_FALSE(font.Load(KESTRUNE_TEST_DATA_DIR, 64, error)) << "a folder";
    EXPECT_FALSE(
        font.LoadBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, 64, error));
    EXPECT_EQ(error, "it is not a TrueType or OpenType font");
    EXPECT_FALSE(font.LoadBytes({1, 2}, 64, error));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_FALSE(font.Provides(U'A'));
    GlyphBitmap bitmap;
    EXPECT_FALSE(font.RenderGlyph(U'A', bitmap));
    if (!std::filesystem::is_regular_file(DejaVuSans)) return;
    ASSERT_TRUE(font.Load(DejaVuSans, 64, error));
    EXPECT_FALSE(font.Load(KESTRUNE_TEST_DATA_DIR "/interface/images/quads.png", 64, error));
    EXPECT_TRUE(font.Provides(U'A')) << "a failed load keeps the font it had";
}
