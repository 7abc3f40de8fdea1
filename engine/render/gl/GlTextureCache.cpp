/*
 * Loads image files into GL textures on first request and keeps them by path until the cache is
 * destroyed. On a miss, Get reads the pixels through ReadRgba, uploads them with mipmaps and
 * stores the id. Failures are stored too, as 0, so an unreadable file is tried and logged once.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/image/PngImage.h"
#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"

#include <fmt/format.h>

#if !defined(__EMSCRIPTEN__)
#include "engine/render/gl/GlSurfaceTexels.h"

#include <SDL_image.h>
#endif

namespace Engine
{
namespace
{
// RGBA texels, rows from the top: SDL2_image on the desktop (any format it reads), stb_image's PNG
// reading in the browser.
bool ReadRgba(const std::string& file, RgbaImage& image, std::string& error)
{
#if defined(__EMSCRIPTEN__)
    return LoadPngFile(file, image, error);
#else
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded)
    {
        error = IMG_GetError();
        return false;
    }
    // The surface is freed in there whether or not the conversion succeeds.
    return TakeSurfaceTexels(loaded, image, error);
#endif
}
} // namespace

GlTextureCache::~GlTextureCache()
{
    for (const auto& [path, id] : _textures)
        if (id) glDeleteTextures(1, &id);
}

// A miss changes the GL_TEXTURE_2D binding and a hit does not, so callers must bind the returned
// id themselves.
std::uint32_t GlTextureCache::Get(const std::string& path)
{
    if (const auto found = _textures.find(path); found != _textures.end()) return found->second;
    GLuint id = 0;
    const std::string file = _root + "/" + path;
    RgbaImage image;
    std::string error;
    if (ReadRgba(file, image, error))
    {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Rows of 4-byte texels are multiples of 4 at any width, so this alignment implies no
        // padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows are read top first; the meshes' texture coordinates count v from the bottom.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.texels.data());
        // Needs level 0 in place; without the smaller levels, the mipmap filter below would leave
        // the texture incomplete.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    else
    {
        Log::Error(fmt::format("Texture {} cannot be read ({}); drawn without it", file, error));
    }
    _textures.emplace(path, id);
    return id;
}
} // namespace Engine
