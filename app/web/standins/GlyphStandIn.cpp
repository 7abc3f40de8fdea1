// Without a TrueType reader in the browser build, the interface painter draws no glyphs (it says so
// once, when the atlas does not open).
#include "engine/log/Log.h"
#include "engine/render/gl/ui/GlyphAtlas.h"

namespace Engine
{
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Init(const std::string& fontPath)
{
    Log::Error("GlyphAtlas: no glyphs are rendered in this build (font " + fontPath + ")");
    return false;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t /*codePoint*/)
{
    return nullptr;
}

void GlyphAtlas::Upload() {}
} // namespace Engine
