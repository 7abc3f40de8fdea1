#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// Reads the w x h pixels of `renderer`'s current target (SDL_RenderReadPixels) and writes them to `path`
// as an 8-bit RGB PNG. False, with an error line, when the renderer is null, the size is not positive,
// the pixels cannot be read or the file cannot be written (a file it started is removed).
bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path);
// Writes w x h RGBA pixels (rows top first, alpha dropped) to `path` as an 8-bit RGB PNG; false, with
// an error line, when the size is not positive or does not match the buffer, or the file fails.
bool SavePngRgba(const std::vector<std::uint8_t>& rgba, int w, int h, const std::string& path);
} // namespace Engine
