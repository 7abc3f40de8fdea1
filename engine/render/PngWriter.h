#pragma once

#include <SDL.h>
#include <string>

namespace Engine
{
// Reads the w x h pixels of `renderer`'s current target (SDL_RenderReadPixels) and writes them to `path`
// as an 8-bit RGB PNG. False, with an error line, when the renderer is null, the size is not positive,
// the pixels cannot be read or the file cannot be written (a file it started is removed).
bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path);
} // namespace Engine
