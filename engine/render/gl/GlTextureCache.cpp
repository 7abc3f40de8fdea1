#include "engine/render/gl/GlTextureCache.h"

#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"

#include <SDL_image.h>
#include <fmt/format.h>

namespace Engine
{
GlTextureCache::~GlTextureCache()
{
    for (const auto& [path, id] : _textures)
        if (id) glDeleteTextures(1, &id);
}

std::uint32_t GlTextureCache::Get(const std::string& path)
{
    if (const auto found = _textures.find(path); found != _textures.end()) return found->second;
    GLuint id = 0;
    const std::string file = _root + "/" + path;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba)
    {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows are read top first; the meshes' texture coordinates count v from the bottom.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    else
    {
        Log::Error(fmt::format("Texture {} cannot be read ({}); drawn without it", file, IMG_GetError()));
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    _textures.emplace(path, id);
    return id;
}
} // namespace Engine
