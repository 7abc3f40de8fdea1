/*
 * Checks how text is cut into lines and measured, from single code points up to a label resized by
 * a ContentSizeFitter. Widths are in ems until a Text multiplies them by its font size.
 * Line-breaking tests use FontMetrics::Estimate, which gives the same numbers on every machine,
 * while tests that need a real font skip themselves when none is installed. The fixture tests then
 * show that Text and the layout use the same measurements.
 */
#include "engine/log/Log.h"
#include "engine/render/TextCache.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLines.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Turns the line records into strings that are easy to compare. begin and end are byte offsets
// into the text with end exclusive, so a line with equal offsets becomes an empty string, as for a
// blank line.
std::vector<std::string> Lines(std::string_view text, float wrapWidth, const FontMetrics& metrics)
{
    std::vector<TextLine> lines;
    BreakTextLines(text, wrapWidth, metrics, lines);
    std::vector<std::string> out;
    for (const TextLine& line : lines)
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

using Strings = std::vector<std::string>;

TEST(TextLines, BreaksAtNewlinesAndWhereTheNextWordPassesTheWidth)
{
    // The estimate: half an em a character, so a width of w ems holds 2w characters.
    struct Case
    {
        const char* name;
        const char* text;
        float wrapWidth;
        Strings expected;
    };
    // At width 4 a line holds 8 characters: "one two" takes 7 and the next word would pass the
    // limit, so the break falls at the space. At width 2.5 five code points fit, which keeps the
    // two accented words whole although each takes six bytes. A width of 0 turns wrapping off, and
    // a width below one character still places one on each line so that breaking always moves
    // forward.
    const Case cases[] = {
        {"empty text has no lines", "", 3, {}},
        {"no width: newlines only", "one two three\nfour", 0, {"one two three", "four"}},
        {"a blank line stays", "para one\n\nend", 100, {"para one", "", "end"}},
        {"breaks at the last space that fits", "one two three", 4, {"one two", "three"}},
        {"a run of spaces at the break is dropped", "one   two", 2, {"one", "two"}},
        {"a long word breaks between letters", "abcdefghij", 2, {"abcd", "efgh", "ij"}},
        {"words then a long word", "ab cdefghijkl", 2, {"ab", "cdef", "ghij", "kl"}},
        {"a box too narrow keeps a character a line", "xyz", 0.1f, {"x", "y", "z"}},
        {"trailing spaces hang past the edge", "ab   ", 1, {"ab   "}},
        {"leading spaces do not make an empty line", "  abcdef", 2, {"  ab", "cdef"}},
        {"code points, not bytes", "h\xC3\xA9llo w\xC3\xB6rld", 2.5f, {"h\xC3\xA9llo", "w\xC3\xB6rld"}},
        {"an exact fit does not break", "abcd", 2, {"abcd"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.wrapWidth, FontMetrics::Estimate()), c.expected);
    }
}

TEST(TextLines, LineWidthsLeaveOutTheSpaceAtTheBreak)
{
    std::vector<TextLine> lines;
    BreakTextLines("one two three", 4, FontMetrics::Estimate(), lines);
    ASSERT_EQ(lines.size(), 2u);
    // Seven characters at half an em make 3.5; counting the dropped space would make it 4.
    EXPECT_FLOAT_EQ(lines[0].width, 3.5f);
    EXPECT_FLOAT_EQ(lines[1].width, 2.5f);
}

TEST(TextLines, MalformedUtf8ReadsAsReplacementCharacters)
{
    const std::string text = "a\xC3"; // a lead byte with nothing after it
    std::size_t at = 0;
    // Each call moves the offset past what it read. It must end exactly at the text's size,
    // neither stuck on the broken lead byte nor beyond the end.
    EXPECT_EQ(NextCodePoint(text, at), U'a');
    EXPECT_EQ(NextCodePoint(text, at), char32_t{0xFFFD});
    EXPECT_EQ(at, text.size());
    // Invalid bytes still count as content, so the text yields one line and not none.
    EXPECT_EQ(Lines("\xFF\xFE", 0, FontMetrics::Estimate()).size(), 1u);
}

TEST(FontMetricsWithAFont, ReadsAdvancesKerningAndLineHeightFromTheFont)
{
    const std::string font = TextCache::FindDefaultFont();
    // The outcome depends on the machine's fonts, so a missing one skips the test instead of
    // failing it.
    if (font.empty()) GTEST_SKIP() << "no default font installed";
    FontMetrics metrics;
    ASSERT_TRUE(metrics.LoadFont(font));
    EXPECT_LT(metrics.Advance(U'i'), metrics.Advance(U'W'));
    EXPECT_GT(metrics.LineHeight(), 1.0f);
    EXPECT_LT(metrics.LineHeight(), 1.5f);
    EXPECT_LT(metrics.Kerning(U'A', U'V'), 0.0f) << "the font kerns A and V together";
    // A run is the sum of its advances plus the kerning between neighbours. Kerning is negative
    // for this pair, so the run is narrower than the two letters apart.
    EXPECT_FLOAT_EQ(MeasureTextRun("AV", metrics),
                    metrics.Advance(U'A') + metrics.Advance(U'V') + metrics.Kerning(U'A', U'V'));
    // Wrapping measures with the font: narrow letters fit more on a line than wide ones.
    EXPECT_LT(Text::MeasureLines("iiii iiii iiii iiii", 4, metrics).y,
              Text::MeasureLines("WWWW WWWW WWWW WWWW", 4, metrics).y);

    // The capture starts after the successful load, so the error it finds belongs to the bad path.
    LogCapture log;
    EXPECT_FALSE(metrics.LoadFont("no/such/font.ttf"));
    EXPECT_TRUE(log.Contains("no/such/font.ttf", LogLevel::Error));
    EXPECT_TRUE(metrics.HasFont()) << "a failed load keeps the font it had";
}

// Adds nothing to UiFixture; it gives these tests a suite name of their own, since TEST_F names
// the suite after the fixture class.
class WrappedTextLayoutTest : public UiTesting::UiFixture
{
};

TEST_F(WrappedTextLayoutTest, AWrappedLabelSizedToItsTextGrowsByItsLines)
{
    auto& rect = Element(canvasObject, "Label", 0, 0, 100, 10);
    Text& text = rect.Owner().AddComponent<Text>();
    text.text = "aaaa bbbb cccc";
    text.fontSize = 20;
    auto& fitter = rect.Owner().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    text.wrap = true;
    // The fitter writes the height during the frame, replacing the 10 given to Element. The width
    // has no fit set and stays at 100, which is what the 20-unit font divides into five ems.
    Frame();
    // Five ems a line: "aaaa bbbb" (4.5 em) and "cccc".
    EXPECT_FLOAT_EQ(rect.Rect().height, 2 * 20 * Text::LineHeightPerEm);
    EXPECT_FLOAT_EQ(text.PreferredSize().x, 90.0f);

    // Without wrapping the label is one line again, so the fitter must shrink the height as well
    // as grow it.
    text.wrap = false;
    Frame();
    EXPECT_FLOAT_EQ(rect.Rect().height, 20 * Text::LineHeightPerEm);
}

TEST_F(WrappedTextLayoutTest, TextsMeasureWithTheRuntimesFontMetricsWhenItHasThem)
{
    const std::string font = TextCache::FindDefaultFont();
    if (font.empty()) GTEST_SKIP() << "no default font installed";
    Text& text = Element(canvasObject, "Label", 0, 0, 100, 10).Owner().AddComponent<Text>();
    text.text = "WWWW";
    text.fontSize = 20;
    EXPECT_FLOAT_EQ(text.PreferredSize().x, 40.0f) << "the estimate: half an em a character";
    FontMetrics& metrics = runtime.Service<FontMetrics>();
    ASSERT_TRUE(metrics.LoadFont(font));
    // The same Text was measured with the estimate just before, so a result kept from that call
    // would still read 40 here.
    EXPECT_FLOAT_EQ(text.PreferredSize().x, MeasureTextRun("WWWW", metrics) * 20.0f);
    EXPECT_FLOAT_EQ(text.PreferredSize().y, metrics.LineHeight() * 20.0f);
}
} // namespace
