// FontMetrics for builds without SDL (the browser build): the font is read with stb_truetype, at the
// same reference size and with the same whole-pixel advances as the desktop's SDL2_ttf reading.

#include "engine/log/Log.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/ui/FontMetrics.h"

namespace Engine
{
namespace
{
constexpr float PerPixel = 1.0f / static_cast<float>(FontMetrics::ReferencePixels);
} // namespace

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

bool FontMetrics::LoadFont(const std::string& path)
{
    auto font = std::make_unique<TrueTypeFont>();
    std::string error;
    if (!font->Load(path, ReferencePixels, error))
    {
        Log::Error("FontMetrics: cannot open font '" + path + "': " + error);
        return false;
    }
    _trueType = std::move(font);
    _others.clear();
    _lineHeight = static_cast<float>(_trueType->LineSkip()) * PerPixel;
    for (char32_t cp = 0; cp < _latin.size(); ++cp)
        _latin[cp] = _trueType->Advance(cp) * PerPixel;
    return true;
}

float FontMetrics::Advance(char32_t cp) const
{
    if (!_trueType) return EstimateAdvance;
    if (cp < _latin.size()) return _latin[cp];
    const auto it = _others.find(cp);
    if (it != _others.end()) return it->second;
    const float advance = _trueType->Advance(cp) * PerPixel;
    _others.emplace(cp, advance);
    return advance;
}

float FontMetrics::Kerning(char32_t left, char32_t right) const
{
    if (!_trueType || left == 0) return 0.0f;
    return _trueType->Kerning(left, right) * PerPixel;
}

bool FontMetrics::RenderGlyph(char32_t cp, GlyphBitmap& out) const
{
    out = GlyphBitmap{};
    return _trueType && _trueType->RenderGlyph(cp, out);
}

const FontMetrics& FontMetrics::Estimate()
{
    static const FontMetrics estimate;
    return estimate;
}
} // namespace Engine
