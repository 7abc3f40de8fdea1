#include "engine/render/gl/ui/GlImageCache.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace Engine
{
namespace
{
bool HasExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos;
}

bool IsSvg(const std::string& path)
{
    return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// Icons are drawn at many sizes: a small SVG is rasterised again at GlImageCache::SvgMinPixels on its
// longer side, so it stays sharp when shown larger than its own size (mipmaps serve the smaller sizes).
SDL_Surface* RasteriseLarger(const std::string& path, SDL_Surface* loaded)
{
    const int longer = std::max(loaded->w, loaded->h);
    if (longer <= 0 || longer >= GlImageCache::SvgMinPixels) return loaded;
    const float k = static_cast<float>(GlImageCache::SvgMinPixels) / static_cast<float>(longer);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return loaded;
    SDL_Surface* larger =
        IMG_LoadSizedSVG_RW(file, static_cast<int>(std::lround(static_cast<float>(loaded->w) * k)),
                            static_cast<int>(std::lround(static_cast<float>(loaded->h) * k)));
    SDL_RWclose(file);
    if (!larger) return loaded;
    SDL_FreeSurface(loaded);
    return larger;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

GlImageCache::~GlImageCache()
{
    Release();
}

void GlImageCache::Release()
{
    if (GlContextIsCurrent())
        for (auto& [name, texture] : _textures)
            if (texture.handle) glDeleteTextures(1, &texture.handle);
    _textures.clear();
}

void GlImageCache::SetFolder(const std::string& folder)
{
    if (folder == _folder) return;
    Release();
    _folder = folder;
}

std::string GlImageCache::Resolve(std::string_view name) const
{
    if (name.empty()) return {};
    const std::string base = _folder.empty() ? std::string() : _folder + "/";
    if (HasExtension(name)) return base + std::string(name);
    const std::string png = base + "images/" + std::string(name) + ".png";
    if (Exists(png)) return png;
    return base + "icons/" + std::string(name) + ".svg";
}

bool GlImageCache::TryGet(std::string_view name, Texture& out)
{
    if (name.empty()) return false;
    _key.assign(name);
    auto it = _textures.find(_key);
    if (it == _textures.end())
    {
        Texture loaded;
        const std::string path = Resolve(name);
        if (!Load(path, loaded)) loaded = Texture{};
        it = _textures.emplace(_key, loaded).first;
    }
    out = it->second;
    return out.handle != 0;
}

bool GlImageCache::Load(const std::string& path, Texture& out) const
{
    // Interface sprites without a file of their own ("circle", a plain panel) are common: only a name
    // whose file exists but does not load is worth a warning.
    if (!Exists(path)) return false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        Log::Warning("Interface image '" + path + "' does not load: " + IMG_GetError());
        return false;
    }
    // Sprite pixels are the file's own size (nine-slice borders count in them), whatever the texture's.
    out.width = loaded->w;
    out.height = loaded->h;
    if (IsSvg(path)) loaded = RasteriseLarger(path, loaded);
    // RGBA32 is R, G, B, A in memory whatever the byte order: what GL_RGBA reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        Log::Warning("Interface image '" + path + "' cannot be converted: " + SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                                     4);
    for (int y = 0; y < rgba->h; ++y)
    {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::uint8_t* to = &texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4];
        for (int x = 0; x < rgba->w * 4; x += 4)
        {
            const unsigned a = row[x + 3];
            to[x + 0] = static_cast<std::uint8_t>((row[x + 0] * a + 127) / 255);
            to[x + 1] = static_cast<std::uint8_t>((row[x + 1] * a + 127) / 255);
            to[x + 2] = static_cast<std::uint8_t>((row[x + 2] * a + 127) / 255);
            to[x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    const int texWidth = rgba->w;
    const int texHeight = rgba->h;
    SDL_FreeSurface(rgba);
    glGenTextures(1, &out.handle);
    glBindTexture(GL_TEXTURE_2D, out.handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}
} // namespace Engine
