/*
 * Finds interface images by name, uploads them as mipmapped textures and remembers each outcome,
 * failures included. TryGet asks Resolve for a path; Load checks the file, has ReadTexels decode
 * it in the way of the platform, multiplies colour by alpha and uploads. The width and height
 * handed out are the sprite's own size, which can differ from the texture's for an SVG. Loading
 * needs a current GL context, and changing the folder drops everything cached.
 */
#include "engine/render/gl/ui/GlImageCache.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <fstream>
#include <nlohmann/json.hpp>
#else
#include "engine/render/gl/GlSurfaceTexels.h"

#include <SDL.h>
#include <SDL_image.h>
#endif

namespace Engine
{
namespace
{
// The dot must be in the last part of the path: "a/b.png" has an extension, "a.b/c" has none.
bool HasExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos;
}

bool IsSvg(const std::string& path)
{
    // Without this the subtraction below would wrap around for short paths and substr would throw.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // std::tolower is undefined for negative values, hence the step through unsigned char.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".svg";
}

#if !defined(__EMSCRIPTEN__)

// Icons are drawn at many sizes: a small SVG is rasterised again at GlImageCache::SvgMinPixels on its
// longer side, so it stays sharp when shown larger than its own size (mipmaps serve the smaller sizes).
SDL_Surface* RasteriseLarger(const std::string& path, SDL_Surface* loaded)
{
    const int longer = std::max(loaded->w, loaded->h);
    if (longer <= 0 || longer >= GlImageCache::SvgMinPixels) return loaded;
    // One factor for both sides keeps the proportions: were the minimum 96, a 24 x 12 file would
    // get k = 4 and become 96 x 48.
    const float k = static_cast<float>(GlImageCache::SvgMinPixels) / static_cast<float>(longer);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return loaded;
    SDL_Surface* larger =
        IMG_LoadSizedSVG_RW(file, static_cast<int>(std::lround(static_cast<float>(loaded->w) * k)),
                            static_cast<int>(std::lround(static_cast<float>(loaded->h) * k)));
    SDL_RWclose(file);
    if (!larger) return loaded;
    // The old surface is freed only once the new one exists. On each failure above, `loaded` is
    // returned untouched, so the caller holds exactly one surface either way.
    SDL_FreeSurface(loaded);
    return larger;
}
#endif

bool Exists(const std::string& path)
{
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // absent.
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
    // Deleting needs a current context. Without one the handles are just forgotten.
    if (GlContextIsCurrent())
        for (auto& [name, texture] : _textures)
            if (texture.handle) glDeleteTextures(1, &texture.handle);
    _textures.clear();
}

void GlImageCache::SetFolder(const std::string& folder)
{
    // Setting the same folder again keeps the textures; a different one makes handles given out
    // earlier invalid.
    if (folder == _folder) return;
    Release();
    _folder = folder;
#if defined(__EMSCRIPTEN__)
    // The size list belongs to the old folder, so it is read afresh on next use.
    _svgSizes.clear();
    _svgSizesRead = false;
#endif
}

std::string GlImageCache::Resolve(std::string_view name) const
{
    if (name.empty()) return {};
    const std::string base = _folder.empty() ? std::string() : _folder + "/";
    if (HasExtension(name)) return base + std::string(name);
    const std::string png = base + "images/" + std::string(name) + ".png";
    if (Exists(png)) return png;
    // The last choice is returned without a check, as Load tests for the file itself.
    return base + "icons/" + std::string(name) + ".svg";
}

bool GlImageCache::TryGet(std::string_view name, Texture& out)
{
    if (name.empty()) return false;
    // The member string reuses its buffer from call to call, so looking up a known name seldom
    // allocates.
    _key.assign(name);
    auto it = _textures.find(_key);
    if (it == _textures.end())
    {
        Texture loaded;
        const std::string path = Resolve(name);
        // ReadTexels may have set a size before failing; the reset keeps that out of the cache.
        if (!Load(path, loaded)) loaded = Texture{};
        // Failures are stored as well, so a missing image is not searched for, or warned about, on
        // each call.
        it = _textures.emplace(_key, loaded).first;
    }
    out = it->second;
    return out.handle != 0;
}

#if defined(__EMSCRIPTEN__)
// The browser build has no SVG reader: the build rasterised each SVG to a PNG beside it and listed the
// SVG's own size (its sprite size) in svg-sizes.json, both in the assets folder.
bool GlImageCache::ReadTexels(const std::string& path, RgbaImage& image, Texture& out)
{
    std::string png = path;
    out = Texture{};
    if (IsSvg(path))
    {
        const std::string prefix = _folder.empty() ? std::string() : _folder + "/";
        if (!_svgSizesRead) ReadSvgSizes(prefix + "svg-sizes.json");
        // The list is keyed by paths relative to the folder, so the folder's prefix is cut off
        // before the lookup.
        const std::string name =
            path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
        const auto found = _svgSizes.find(name);
        if (found == _svgSizes.end())
        {
            Log::Warning("Interface image '" + path + "' has no rasterised copy in this build");
            return false;
        }
        png = prefix + found->second.png;
        out.width = found->second.width;
        out.height = found->second.height;
    }
    std::string error;
    if (!LoadPngFile(png, image, error))
    {
        Log::Warning("Interface image '" + path + "' does not load: " + error);
        return false;
    }
    // A size missing from the list is 0 there; the decoded image's own size then takes its place.
    if (out.width <= 0 || out.height <= 0)
    {
        out.width = image.width;
        out.height = image.height;
    }
    return true;
}

void GlImageCache::ReadSvgSizes(const std::string& file)
{
    // Set before reading, so a missing or broken list is tried and reported once per folder.
    _svgSizesRead = true;
    std::ifstream in(file);
    // With exceptions off, bad input yields a discarded value, which the object test below
    // catches.
    const nlohmann::json sizes = nlohmann::json::parse(in, nullptr, false);
    if (!sizes.is_object())
    {
        Log::Warning("Interface icons: " + file + " is missing or not a JSON object; icons are drawn plain");
        return;
    }
    for (const auto& [svg, entry] : sizes.items())
    {
        // An entry without a PNG path is passed over; the other icons still load.
        if (!entry.is_object() || !entry.value("png", nlohmann::json()).is_string()) continue;
        _svgSizes[svg] =
            SvgSize{entry["png"].get<std::string>(), entry.value("width", 0), entry.value("height", 0)};
    }
}
#else
bool GlImageCache::ReadTexels(const std::string& path, RgbaImage& image, Texture& out)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        Log::Warning("Interface image '" + path + "' does not load: " + IMG_GetError());
        return false;
    }
    // Sprite pixels are the file's own size (nine-slice borders count in them), whatever the texture's.
    out.width = loaded->w;
    out.height = loaded->h;
    // This may free the surface and return a larger one, so the sprite size has to be read before
    // it.
    if (IsSvg(path)) loaded = RasteriseLarger(path, loaded);
    std::string error;
    if (TakeSurfaceTexels(loaded, image, error)) return true;
    Log::Warning("Interface image '" + path + "' cannot be converted: " + error);
    return false;
}
#endif

bool GlImageCache::Load(const std::string& path, Texture& out)
{
    // Interface sprites without a file of their own ("circle", a plain panel) are common: only a name
    // whose file exists but does not load is worth a warning.
    if (!Exists(path)) return false;
    RgbaImage image;
    if (!ReadTexels(path, image, out)) return false;
    std::vector<std::uint8_t>& texels = image.texels;
    // Done before the upload so that filtering and mipmaps average premultiplied colours, and the
    // hidden colour of clear pixels does not bleed into edges.
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4)
    {
        const unsigned a = texels[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 is (25600 + 127) / 255 = 100;
        // at alpha 0 the result is 0.
        texels[i + 0] = static_cast<std::uint8_t>((texels[i + 0] * a + 127) / 255);
        texels[i + 1] = static_cast<std::uint8_t>((texels[i + 1] * a + 127) / 255);
        texels[i + 2] = static_cast<std::uint8_t>((texels[i + 2] * a + 127) / 255);
    }
    const int texWidth = image.width;
    const int texHeight = image.height;
    glGenTextures(1, &out.handle);
    glBindTexture(GL_TEXTURE_2D, out.handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Four bytes per pixel make each row a multiple of 4; it is set here because the value is
    // shared context state.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    // The minifying filter reads mipmaps, so without them the texture would be incomplete and
    // could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}
} // namespace Engine
