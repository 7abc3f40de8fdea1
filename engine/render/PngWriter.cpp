/*
 * Saves a frame as an 8-bit RGB PNG through libpng's simplified API, either read back from an SDL
 * renderer or handed over as an RGBA buffer. Both entry points check the size first, then make
 * sure the pixel buffer matches it, and end in the same writer, which strips alpha where there is
 * any. Each failure logs an error and returns false.
 */
#include "engine/render/PngWriter.h"

#include "engine/log/Log.h"

#include <filesystem>
#include <png.h>
#include <system_error>
#include <vector>

namespace Engine
{
namespace
{
// Larger captures are refused: no display is that big, and the buffer size stays far from overflow.
constexpr int MaxSide = 16384;

bool WritePng(const std::string& path, int w, int h, const unsigned char* pixels, bool rgba)
{
    const int stride = w * 3;
    std::error_code error;
    // Noted before the write, since afterwards it can't be told whether the file was there
    // already; on failure only a file that was absent before is removed.
    const bool existed = std::filesystem::exists(path, error);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    // An opaque frame is saved without its alpha channel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb;
    if (rgba)
    {
        // Packs four bytes per pixel into three: pixel 2 is read from bytes 8 to 10 and lands at 6
        // to 8.
        rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                rgb[i * 3 + c] = pixels[i * 4 + c];
        pixels = rgb.data();
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, stride, nullptr))
    {
        Log::Error("SavePng: could not write '" + path + "': " + image.message);
        png_image_free(&image);
        if (!existed) std::filesystem::remove(path, error);
        return false;
    }
    png_image_free(&image);
    return true;
}

bool ValidSize(int w, int h, const std::string& path)
{
    // At the limit a row is 16384 * 3 = 49152 bytes, so the int strides hold it.
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
    {
        Log::Error("SavePng: " + std::to_string(w) + " x " + std::to_string(h) + " is not a size to save ('" +
                   path + "')");
        return false;
    }
    return true;
}
} // namespace

bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path)
{
    if (!renderer)
    {
        Log::Error("SavePng: no renderer to read '" + path + "' from");
        return false;
    }
    if (!ValidSize(w, h, path)) return false;
    const int stride = w * 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    const SDL_Rect rect{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB24, pixels.data(), stride) != 0)
    {
        Log::Error("SavePng: could not read the pixels for '" + path + "': " + SDL_GetError());
        return false;
    }
    return WritePng(path, w, h, pixels.data(), false);
}
} // namespace Engine

namespace Engine
{
bool SavePngRgba(const std::vector<std::uint8_t>& rgba, int w, int h, const std::string& path)
{
    if (!ValidSize(w, h, path)) return false;
    // The writer reads by width and height alone, so a shorter buffer would be read past its end.
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    {
        Log::Error("SavePng: the pixels for '" + path + "' are not " + std::to_string(w) + " x " +
                   std::to_string(h));
        return false;
    }
    return WritePng(path, w, h, rgba.data(), true);
}
} // namespace Engine
