/*
 * Clears an SDL renderer to one colour and saves its pixels as a PNG without a compression
 * library. SavePng reads the pixels into tightly packed rows, puts a filter byte before each,
 * wraps them in a zlib stream of stored blocks and writes that between the header and end chunks.
 * The PngStub helpers append big-endian numbers and checksummed chunks to byte vectors.
 */
#pragma once

// Stands in for the engine's frame renderer and PNG writer until they are part of the build: clears
// the screen and writes an uncompressed PNG, with the same interface.
#include "engine/log/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Engine
{
class Runtime;

class FrameRenderer
{
public:
    explicit FrameRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
    bool Ok() const { return _renderer != nullptr; }
    // Clears to a dark grey; draws nothing else.
    void Draw(Runtime& runtime, int pixelWidth, int pixelHeight)
    {
        (void)runtime;
        (void)pixelWidth;
        (void)pixelHeight;
        SDL_SetRenderDrawColor(_renderer, 40, 40, 48, 255);
        SDL_RenderClear(_renderer);
    }

private:
    SDL_Renderer* _renderer;
};

namespace PngStub
{
inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // Shifts out one bit at a time; the subtraction makes a mask of all ones when the low bit
        // is set and zero otherwise, so no branch is needed.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body)
{
    // The length counts the body alone, while the checksum covers the type and the body, hence
    // `start` after the length.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(out.data() + start, out.size() - start));
}
} // namespace PngStub

// Reads the renderer's pixels (before Present) and writes them as an RGB PNG of stored deflate blocks.
inline bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path)
{
    if (!renderer || w <= 0 || h <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(),
                             static_cast<int>(row)) != 0)
    {
        Log::Error(std::string("Could not read the frame: ") + SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y)
    {
        // Filter type 0: the row's bytes are stored unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row) * y,
                   pixels.begin() + static_cast<std::ptrdiff_t>(row) * (y + 1));
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums below 65521, so 32
    // bits cannot overflow.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw)
    {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    // A stored block holds at most 65535 bytes, as its length has 16 bits. 70000 bytes make a
    // block of 65535 and a final one of 4465.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535)
    {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // The length, low byte first, then its complement, as the format demands.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (n == 0) break;
    }
    PngStub::Put32(z, (b << 16) | a);
    std::vector<std::uint8_t> header;
    PngStub::Put32(header, static_cast<std::uint32_t>(w));
    PngStub::Put32(header, static_cast<std::uint32_t>(h));
    // Eight bits per channel, colour type 2 (RGB), default compression and filtering, no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngStub::Chunk(file, "IHDR", header);
    PngStub::Chunk(file, "IDAT", z);
    PngStub::Chunk(file, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        Log::Error("Could not write " + path);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so the file is closed even after a short write, and a failed flush also
    // returns false.
    return std::fclose(f) == 0 && written;
}
} // namespace Engine
