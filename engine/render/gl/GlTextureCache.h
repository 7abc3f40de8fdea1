#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Engine
{
// Materials' textures, read once each from PNG files below a root folder (SDL2_image on the desktop,
// LoadPngFile in the browser) and kept. A file that cannot be read logs once and draws as white.
class GlTextureCache
{
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    void SetRoot(std::string folder) { _root = std::move(folder); }
    // The texture of `path` (relative to the root); 0 when it cannot be read.
    std::uint32_t Get(const std::string& path);

private:
    std::string _root = "assets";
    std::unordered_map<std::string, std::uint32_t> _textures;
};
} // namespace Engine
