#pragma once

#include "engine/image/PngImage.h"

#include <string>

struct SDL_Surface;

namespace Engine
{
// A surface SDL2_image loaded, as RGBA texels with rows from the top (what GL_RGBA reads), whatever its
// pixel format; the surface is freed. False with SDL's reason in `error` when it cannot be converted.
// Desktop only: the browser build reads its images with LoadPngFile.
bool TakeSurfaceTexels(SDL_Surface* surface, RgbaImage& out, std::string& error);
} // namespace Engine
