/*
 * Turns PNG data into RGBA8 texels through stb_image. LoadPngFile reads a whole file into memory
 * and hands it to DecodePng, which checks signature, length and header dimensions before decoding
 * pixels. Both empty the output first, so a refused input leaves no earlier image behind.
 */
#include "engine/image/PngImage.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Only the PNG reader, compiled here with internal linkage; stb_image reads from memory only here.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace Engine
{
namespace
{
// Bigger images are refused before decoding: an interface image is far smaller, and a hostile
// header must not ask for gigabytes.
constexpr int MaximumSide = 8192;
} // namespace

bool DecodePng(const std::uint8_t* bytes, std::size_t size, RgbaImage& out, std::string& error)
{
    out = RgbaImage{};
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes == nullptr || size < sizeof(Signature) || std::memcmp(bytes, Signature, sizeof(Signature)) != 0)
    {
        error = "it is not a PNG file";
        return false;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT_MAX))
    {
        error = "the file is too large";
        return false;
    }
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0)
    {
        error = std::string("its header is unreadable (") + stbi_failure_reason() + ")";
        return false;
    }
    // A side of 8192 passes, so the texels take at most 8192 * 8192 * 4 bytes, 256 MiB.
    if (width <= 0 || height <= 0 || width > MaximumSide || height > MaximumSide)
    {
        error = "its size of " + std::to_string(width) + " x " + std::to_string(height) + " is over " +
                std::to_string(MaximumSide) + " pixels a side";
        return false;
    }
    // The last argument forces four channels, while `channels` receives the file's own count; the
    // copy below therefore multiplies by 4.
    stbi_uc* texels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (texels == nullptr)
    {
        error = std::string("it does not decode (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    out.texels.assign(texels,
                      texels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(texels);
    return true;
}

bool LoadPngFile(const std::string& path, RgbaImage& out, std::string& error)
{
    out = RgbaImage{};
    std::error_code missing;
    // With the error code, a failed query returns false instead of throwing; a directory is
    // refused here too.
    if (!std::filesystem::is_regular_file(path, missing))
    {
        error = "there is no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Catches a failed open. An empty file gets past this and fails DecodePng's signature check.
    if (!in && !in.eof())
    {
        error = "the file cannot be read";
        return false;
    }
    return DecodePng(bytes.data(), bytes.size(), out, error);
}
} // namespace Engine
