/*
 * Converts an SDL surface to tightly packed RGBA bytes, copying the converted rows into the image
 * and freeing both surfaces.
 */
#include "engine/render/gl/GlSurfaceTexels.h"

#include <SDL.h>
#include <algorithm>

namespace Engine
{
bool TakeSurfaceTexels(SDL_Surface* surface, RgbaImage& out, std::string& error)
{
    // RGBA32 is R, G, B, A in memory whatever the byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so the original can go before the check, and is
    // freed on failure too.
    SDL_FreeSurface(surface);
    if (!rgba)
    {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    out.texels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    // SDL may pad rows, so pitch can exceed rowBytes. At 3 pixels wide, rowBytes is 12 and row 2
    // lands at byte 24.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes, &out.texels[static_cast<std::size_t>(y) * rowBytes]);
    SDL_FreeSurface(rgba);
    return true;
}
} // namespace Engine
