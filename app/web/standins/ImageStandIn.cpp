// Without an image decoder in the browser build, interface images draw as their plain shapes and
// materials as white (one warning each).
#include "engine/log/Log.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ui/GlImageCache.h"

namespace Engine
{
GlImageCache::~GlImageCache() = default;

void GlImageCache::SetFolder(const std::string& folder)
{
    if (folder == _folder) return;
    _folder = folder;
    _textures.clear();
}

std::string GlImageCache::Resolve(std::string_view spriteName) const
{
    if (spriteName.empty()) return {};
    return (_folder.empty() ? std::string() : _folder + "/") + std::string(spriteName);
}

bool GlImageCache::TryGet(std::string_view spriteName, Texture& out)
{
    if (spriteName.empty()) return false;
    _key.assign(spriteName);
    if (_textures.emplace(_key, Texture{}).second)
        Log::Warning("Interface image '" + _key + "' is not decoded in this build: drawn plain");
    out = Texture{};
    return false;
}

void GlImageCache::Release()
{
    _textures.clear();
}

GlTextureCache::~GlTextureCache() = default;

std::uint32_t GlTextureCache::Get(const std::string& path)
{
    if (_textures.emplace(path, 0).second)
        Log::Warning("Texture " + _root + "/" + path + " is not decoded in this build; drawn without it");
    return 0;
}
} // namespace Engine
