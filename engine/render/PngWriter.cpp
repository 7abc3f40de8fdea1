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
} // namespace

bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path)
{
    if (!renderer)
    {
        Log::Error("SavePng: no renderer to read '" + path + "' from");
        return false;
    }
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
    {
        Log::Error("SavePng: " + std::to_string(w) + " x " + std::to_string(h) + " is not a size to save ('" +
                   path + "')");
        return false;
    }
    const int stride = w * 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    const SDL_Rect rect{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB24, pixels.data(), stride) != 0)
    {
        Log::Error("SavePng: could not read the pixels for '" + path + "': " + SDL_GetError());
        return false;
    }
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), stride, nullptr))
    {
        Log::Error("SavePng: could not write '" + path + "': " + image.message);
        png_image_free(&image);
        if (!existed) std::filesystem::remove(path, error);
        return false;
    }
    png_image_free(&image);
    return true;
}
} // namespace Engine
