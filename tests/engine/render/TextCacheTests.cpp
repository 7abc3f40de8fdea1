/*
 * Checks the cache that turns lines of text into textures, one entry per text and pixel size.
 * Renders counts how often a line had to be drawn, which is how the tests tell a kept entry from a
 * dropped one. A font must be opened first; without one, lines fail and the line skip is zero.
 */
#include "engine/log/Log.h"
#include "engine/render/TextCache.h"
#include "tests/engine/render/RenderFixture.h"

#include <string>

namespace
{
using namespace Engine;

class TextCacheTest : public testing::Test
{
protected:
    // Declared before the cache, which takes its renderer, so it is created first and destroyed
    // last.
    RenderTesting::Offscreen out{64, 64};
    TextCache cache{out.Renderer(), 4};

    void SetUp() override { ASSERT_TRUE(cache.Open(TextCache::FindDefaultFont())); }

    TextCache::Line Get(const std::string& line, int pixels)
    {
        TextCache::Line got;
        EXPECT_TRUE(cache.GetLine(line, pixels, got));
        return got;
    }
};

TEST_F(TextCacheTest, KeepsEachLineAndSizeOnceAndDropsTheLeastRecentlyUsedWhenFull)
{
    const TextCache::Line small = Get("+5", 20);
    const TextCache::Line large = Get("+5", 40);
    EXPECT_NE(small.texture, nullptr);
    EXPECT_GT(large.width, small.width);
    EXPECT_GT(large.height, small.height);
    Get("20$", 20);
    Get("40$", 20);
    EXPECT_EQ(cache.Renders(), 4u);

    Get("+5", 20); // used again: "+5" at 40 is now the oldest
    EXPECT_EQ(cache.Renders(), 4u);
    // A fifth entry in a cache of four.
    Get("60$", 20);
    EXPECT_EQ(cache.Size(), 4u);
    EXPECT_EQ(cache.Renders(), 5u);
    Get("+5", 20);
    EXPECT_EQ(cache.Renders(), 5u) << "kept";
    // Bringing this line back pushes out "20$", by now the least recently used, so the size stays
    // at 4.
    Get("+5", 40);
    EXPECT_EQ(cache.Renders(), 6u) << "dropped, rendered again";
    EXPECT_EQ(cache.Size(), 4u);
}

TEST_F(TextCacheTest, BlankAndOverlongLinesHaveSizesButNothingToDrawAndSizesAreClamped)
{
    const TextCache::Line blank = Get("", 20);
    EXPECT_EQ(blank.texture, nullptr);
    EXPECT_EQ(blank.width, 0);
    EXPECT_EQ(blank.height, cache.LineHeight(20));
    EXPECT_GT(cache.LineSkip(20), 0);
    // The width is still measured and reported, but past MaxLineWidth no texture is made, so
    // callers have to check the texture before drawing.
    const TextCache::Line overlong = Get(std::string(1000, 'W'), 40);
    EXPECT_EQ(overlong.texture, nullptr);
    EXPECT_GT(overlong.width, TextCache::MaxLineWidth);
    EXPECT_EQ(Get("x", 100000).height, Get("x", TextCache::MaxPixels).height);
    EXPECT_EQ(Get("x", -3).height, Get("x", TextCache::MinPixels).height);
}

TEST(TextCacheFont, AMissingFontIsAnErrorAndGivesNoLines)
{
    LogCapture log;
    RenderTesting::Offscreen out(8, 8);
    TextCache cache(out.Renderer());
    EXPECT_FALSE(cache.Open("missing/DejaVuSans.ttf"));
    EXPECT_TRUE(log.Contains("missing/DejaVuSans.ttf", LogLevel::Error));
    EXPECT_FALSE(cache.Open(""));
    EXPECT_TRUE(log.Contains("fonts-dejavu-core", LogLevel::Error));
    TextCache::Line line;
    // After both failed attempts to open a font, the cache still answers calls, reporting failure.
    EXPECT_FALSE(cache.GetLine("x", 20, line));
    EXPECT_EQ(cache.LineSkip(20), 0);
}
} // namespace
