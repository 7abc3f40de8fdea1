// The browser build's PNG reader; runs natively and in the web check.

#include "engine/image/PngImage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using Engine::RgbaImage;

namespace
{
// The folder of the test files, set by the build.
const std::string Data = KESTRUNE_TEST_DATA_DIR;

// Reads a whole file. One that cannot be opened gives an empty list, so callers must check for
// that.
std::vector<std::uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four bytes a texel, row by row from the top: in an image 8 wide, (7, 7) starts at (7 x 8 + 7) x
// 4 = 252. The values are returned as int so that a failed comparison prints numbers, not
// characters.
std::vector<int> Texel(const RgbaImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    return {image.texels[at], image.texels[at + 1], image.texels[at + 2], image.texels[at + 3]};
}
} // namespace

TEST(PngImage, EveryColourTypeDecodesToRgbaRowsFromTheTop)
{
    // The four corners of one image have different colours, so a flipped or mirrored result would
    // fail. The palette image has a half transparent entry, and the 16-bit grey is brought down to
    // 8 bits.
    const struct
    {
        const char* file;
        int width, height;
        int x, y;
        std::vector<int> texel;
    } cases[] = {
        {"/interface/images/quads.png", 8, 8, 0, 0, {230, 30, 30, 255}},
        {"/interface/images/quads.png", 8, 8, 7, 0, {30, 200, 40, 255}},
        {"/interface/images/quads.png", 8, 8, 0, 7, {30, 60, 230, 255}},
        {"/interface/images/quads.png", 8, 8, 7, 7, {240, 220, 20, 255}},
        {"/image/palette.png", 3, 1, 2, 0, {0, 0, 255, 128}},
        {"/image/palette.png", 3, 1, 1, 0, {0, 255, 0, 255}},
        {"/image/grey16.png", 2, 1, 0, 0, {0, 0, 0, 255}},
        {"/image/grey16.png", 2, 1, 1, 0, {255, 255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(Engine::LoadPngFile(Data + c.file, image, error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        ASSERT_EQ(image.texels.size(), static_cast<std::size_t>(c.width * c.height * 4));
        EXPECT_EQ(Texel(image, c.x, c.y), c.texel);
    }
}

TEST(PngImage, BadInputIsRefusedWithItsReason)
{
    std::vector<std::uint8_t> whole = Bytes(Data + "/interface/images/quads.png");
    // Without this a missing file would make the fixed offsets used below run past the end.
    ASSERT_FALSE(whole.empty());
    std::vector<std::uint8_t> huge = whole;
    // The header's width, big-endian at byte 16, made 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xa0;
    // The cut file keeps its opening bytes, so it passes as a PNG and fails only later, with a
    // different reason from the text file.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"text", Bytes(Data + "/interface/images/broken.png"), "it is not a PNG file"},
        {"nothing", {}, "it is not a PNG file"},
        {"cut short", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 60), "it does not decode"},
        {"too large a side", huge, "is over 8192 pixels a side"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        // A value left from earlier use: a refused image must come back empty, not half changed.
        image.width = 5;
        std::string error;
        EXPECT_FALSE(Engine::DecodePng(c.bytes.data(), c.bytes.size(), image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.texels.empty());
    }
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(Engine::LoadPngFile(Data + "/no/such.png", image, error));
    EXPECT_EQ(error, "there is no such file");
    // The path exists but is no file; only the refusal is checked, not its wording.
    EXPECT_FALSE(Engine::LoadPngFile(Data, image, error)) << "a folder";
}
