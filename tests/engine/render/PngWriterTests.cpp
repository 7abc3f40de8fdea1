/*
 * Saves a software renderer's picture as a PNG and reads it back with libpng itself, so the writer
 * is checked against an independent reader. The other test feeds SavePng bad arguments and expects
 * false, an error line in the log and no file. Both write into a temporary folder.
 */
#include "engine/log/Log.h"
#include "engine/render/PngWriter.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <png.h>
#include <vector>

namespace
{
using namespace Engine;

TEST(SavePng, WritesTheRenderersPixelsThatReadBackTheSame)
{
    RenderTesting::Offscreen out(40, 30);
    SDL_SetRenderDrawColor(out.Renderer(), 10, 20, 30, 255);
    SDL_RenderClear(out.Renderer());
    SDL_SetRenderDrawColor(out.Renderer(), 250, 128, 0, 255);
    const SDL_Rect block{5, 6, 10, 8};
    SDL_RenderFillRect(out.Renderer(), &block);

    Testing::TempFolder folder("kestrune-png");
    const std::string path = (folder / "frame.png").string();
    ASSERT_TRUE(SavePng(out.Renderer(), 40, 30, path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    // The format is chosen after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it: 40 x 30 pixels of three bytes make 3600.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    const auto at = [&](int x, int y)
    {
        // Rows are packed without padding, so pixel (5, 6) starts at byte (6 * 40 + 5) * 3 = 735.
        const std::size_t i = (static_cast<std::size_t>(y) * 40 + static_cast<std::size_t>(x)) * 3;
        return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(at(5, 6), (std::vector<int>{250, 128, 0}));
    // The block covers x 5 to 14 and y 6 to 13, so this is its last pixel and the next check is
    // just outside.
    EXPECT_EQ(at(14, 13), (std::vector<int>{250, 128, 0}));
    EXPECT_EQ(at(15, 13), (std::vector<int>{10, 20, 30}));
}

TEST(SavePng, RefusesWithAnErrorLineAndLeavesNoFile)
{
    RenderTesting::Offscreen out(8, 8);
    Testing::TempFolder folder("kestrune-png");
    const std::string ok = (folder / "ok.png").string();
    struct Case
    {
        const char* what;
        SDL_Renderer* renderer;
        int w;
        int h;
        std::string path;
        const char* line;
    };
    const Case cases[] = {
        {"no renderer", nullptr, 8, 8, ok, "no renderer"},
        {"an empty size", out.Renderer(), 0, 8, ok, "not a size"},
        {"a negative size", out.Renderer(), 8, -1, ok, "not a size"},
        {"a folder that is not there", out.Renderer(), 8, 8, (folder / "none" / "x.png").string(),
         "could not write"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case keeps an earlier case's error line from satisfying this
        // one; two cases expect the same words.
        LogCapture log;
        EXPECT_FALSE(SavePng(c.renderer, c.w, c.h, c.path)) << c.what;
        EXPECT_TRUE(log.Contains(c.line, LogLevel::Error)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
}
} // namespace
