#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// A decoded image: 8-bit RGBA texels, rows from the top, colours not premultiplied.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels; // width * height * 4
};

// PNG decoding through stb_image, for builds without SDL2_image and libpng (the browser build); any
// PNG colour type and bit depth comes out as RGBA8. Each returns false with the reason in `error`
// (the image emptied) for a missing file or bytes that are not a whole PNG.
bool DecodePng(const std::uint8_t* bytes, std::size_t size, RgbaImage& out, std::string& error);
bool LoadPngFile(const std::string& path, RgbaImage& out, std::string& error);
} // namespace Engine
