// The web build's icons, rasterised from the SVG assets at build time (cmake/Web.cmake), read back
// through the browser build's PNG reader. Web check only: the desktop draws the SVG files themselves.
#if defined(__EMSCRIPTEN__)

#include "engine/image/PngImage.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

TEST(WebIcons, EverySvgAssetIsAPngOfAtLeast256PixelsWithItsOwnSizeListed)
{
    const std::string folder = std::string(KESTRUNE_BINARY_DIR) + "/web-assets/";
    std::ifstream in(folder + "svg-sizes.json");
    ASSERT_TRUE(in) << "the web build writes " << folder << "svg-sizes.json";
    const nlohmann::json sizes = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(sizes.is_object());
    ASSERT_TRUE(sizes.contains("icons/coin.svg"));
    for (const auto& [svg, entry] : sizes.items())
    {
        SCOPED_TRACE(svg);
        Engine::RgbaImage image;
        std::string error;
        ASSERT_TRUE(Engine::LoadPngFile(folder + entry.at("png").get<std::string>(), image, error)) << error;
        const int width = entry.at("width").get<int>();
        const int height = entry.at("height").get<int>();
        // The desktop rasterises an SVG smaller than 256 pixels again at 256 on its longer side.
        EXPECT_EQ(std::max(image.width, image.height), std::max({width, height, 256}));
        EXPECT_EQ(image.width * height, image.height * width) << "the shape is kept";
        std::size_t drawn = 0;
        for (std::size_t i = 3; i < image.texels.size(); i += 4)
            drawn += image.texels[i] > 0 ? 1 : 0;
        EXPECT_GT(drawn, image.texels.size() / 4 / 10) << "the icon is drawn, not blank";
    }
}

#endif
