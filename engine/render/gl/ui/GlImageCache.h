#pragma once

#include "engine/image/PngImage.h"
#include "engine/render/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
// The interface's images as GL textures, loaded once by sprite name and kept until the cache goes: on
// the desktop with SDL2_image (PNG, and SVG through its SVG loader); in the browser with LoadPngFile,
// an SVG as the PNG the build rasterised from it (svg-sizes.json in the folder names it and gives the
// SVG's own size). A name resolves below the images folder:
// a name with an extension ("icons/coin.svg") is a path under it; a bare name is
// `images/NAME.png`, else `icons/NAME.svg`. A name with no file is remembered as missing (one
// warning), so the shape is drawn plain without looking again. Texels are stored with their colour
// premultiplied by their alpha, so filtering does not darken the edges; a small SVG is rasterised
// larger (SvgMinPixels) so an icon stays sharp when shown big. Needs the GL context current.
class GlImageCache
{
public:
    // An SVG smaller than this on its longer side, pixels, is rasterised at this size instead.
    static constexpr int SvgMinPixels = 256;

    struct Texture
    {
        GLuint handle = 0;
        // The image's own size, sprite pixels (an SVG's width and height; its texture may be larger).
        int width = 0;
        int height = 0;
    };

    GlImageCache() = default;
    ~GlImageCache();
    GlImageCache(const GlImageCache&) = delete;
    GlImageCache& operator=(const GlImageCache&) = delete;

    // The folder names resolve in (the game's assets folder); changing it forgets what was loaded.
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return _folder; }
    // The texture of a sprite name, loaded on first use; false when there is no such image.
    bool TryGet(std::string_view spriteName, Texture& out);
    // Where a name would be read from (the file need not exist); empty for an empty name.
    std::string Resolve(std::string_view spriteName) const;
    std::size_t Size() const { return _textures.size(); }
    void Release();

private:
    bool Load(const std::string& path, Texture& out);
    // The file's texels (RGBA, rows from the top, not premultiplied) and its sprite size in `out`.
    bool ReadTexels(const std::string& path, RgbaImage& image, Texture& out);
#if defined(__EMSCRIPTEN__)
    void ReadSvgSizes(const std::string& file);
    struct SvgSize
    {
        std::string png;
        int width = 0;
        int height = 0;
    };
    // By the SVG's name below the folder, read on the first SVG asked for.
    std::unordered_map<std::string, SvgSize> _svgSizes;
    bool _svgSizesRead = false;
#endif

    std::string _folder;
    // Keyed by the name as asked; a zero handle is a name that has no image.
    std::unordered_map<std::string, Texture> _textures;
    std::string _key;
};
} // namespace Engine
