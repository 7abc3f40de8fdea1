#include "engine/ui/FontMetrics.h"

#include "engine/log/Log.h"
#include "engine/text/TrueTypeFont.h"

#include <SDL_ttf.h>

namespace Engine
{
namespace
{
constexpr float PerPixel = 1.0f / static_cast<float>(FontMetrics::ReferencePixels);

float ReadAdvance(TTF_Font* font, char32_t cp)
{
    int advance = 0;
    if (!TTF_GlyphIsProvided32(font, cp) ||
        TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        return 0.0f;
    return static_cast<float>(advance) * PerPixel;
}
} // namespace

FontMetrics::FontMetrics() = default;

FontMetrics::~FontMetrics()
{
    if (_font) TTF_CloseFont(_font);
    if (_ttfStarted) TTF_Quit();
}

bool FontMetrics::LoadFont(const std::string& path)
{
    if (!_ttfStarted)
    {
        if (TTF_Init() != 0)
        {
            Log::Error("FontMetrics: the font library did not start: " + std::string(TTF_GetError()));
            return false;
        }
        _ttfStarted = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), ReferencePixels);
    if (!font)
    {
        Log::Error("FontMetrics: cannot open font '" + path + "': " + TTF_GetError());
        return false;
    }
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    TTF_SetFontKerning(font, 1);
    if (_font) TTF_CloseFont(_font);
    _font = font;
    _others.clear();
    _lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * PerPixel;
    for (char32_t cp = 0; cp < _latin.size(); ++cp)
        _latin[cp] = ReadAdvance(font, cp);
    return true;
}

float FontMetrics::Advance(char32_t cp) const
{
    if (!_font) return EstimateAdvance;
    if (cp < _latin.size()) return _latin[cp];
    const auto it = _others.find(cp);
    if (it != _others.end()) return it->second;
    const float advance = ReadAdvance(_font, cp);
    _others.emplace(cp, advance);
    return advance;
}

float FontMetrics::Kerning(char32_t left, char32_t right) const
{
    if (!_font || left == 0) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, left, right)) * PerPixel;
}

const FontMetrics& FontMetrics::Estimate()
{
    static const FontMetrics estimate;
    return estimate;
}
} // namespace Engine
