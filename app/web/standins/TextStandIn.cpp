// Without a TrueType reader in the browser build, text is measured by the toolkit's estimate and the
// painter draws no glyphs (it says so once, when the atlas does not open).
// The classes keep the desktop's fields, which these stand-ins never read.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include "engine/log/Log.h"
#include "engine/render/gl/ui/GlyphAtlas.h"
#include "engine/ui/FontMetrics.h"

namespace Engine
{
FontMetrics::~FontMetrics() = default;

bool FontMetrics::LoadFont(const std::string& path)
{
    Log::Warning("Font " + path + " is not read in this build: text is measured by the estimate");
    return false;
}

float FontMetrics::Advance(char32_t /*codePoint*/) const
{
    return EstimateAdvance;
}

float FontMetrics::Kerning(char32_t /*left*/, char32_t /*right*/) const
{
    return 0.0f;
}

const FontMetrics& FontMetrics::Estimate()
{
    static const FontMetrics estimate;
    return estimate;
}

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
