/*
 * Measures and draws single characters with SDL_ttf from a font opened at one reference size.
 * Advances, kerning and line height are stored or returned as fractions of that size, so callers
 * can scale them to another one; glyph bitmaps stay in reference pixels. LoadFont fills a table
 * for the low code points, and Advance adds others to a map when they are first asked for. Without
 * a font, measuring falls back to estimates.
 */
#include "engine/ui/FontMetrics.h"

#include "engine/log/Log.h"
#include "engine/text/TrueTypeFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

namespace Engine
{
namespace
{
constexpr float PerPixel = 1.0f / static_cast<float>(FontMetrics::ReferencePixels);

// A character the font lacks gets an advance of 0. A width of half ReferencePixels becomes 0.5.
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
    // The font must be closed before the library shuts down. TTF_Quit is called just when this
    // object's own TTF_Init succeeded.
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
    // The new font is opened before the old one is closed, so a failed load leaves the previous
    // font and its measures in use.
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
    // These advances were read from the previous font.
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
    // Characters the font lacks are stored too, with 0, so each is looked up once per font. This
    // const method therefore writes to the object.
    _others.emplace(cp, advance);
    return advance;
}

float FontMetrics::Kerning(char32_t left, char32_t right) const
{
    // A `left` of 0 means there is no character before this one.
    if (!_font || left == 0) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, left, right)) * PerPixel;
}

bool FontMetrics::RenderGlyph(char32_t cp, GlyphBitmap& out) const
{
    out = GlyphBitmap{};
    if (!_font || !TTF_GlyphIsProvided32(_font, cp)) return false;
    int minX = 0;
    if (TTF_GlyphMetrics32(_font, cp, &minX, nullptr, nullptr, nullptr, nullptr) != 0) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true; // a blank character: only its advance counts
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    const auto alpha = [&](int x, int y)
    {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        // ARGB8888 keeps alpha in the top byte: 0x80FFFFFF gives 128.
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The drawn part of the cell, whose top row is the line's top.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    // The bounds start inside out, so the first visible pixel sets all four. If there is none,
    // `right` stays -1 and the bitmap stays empty.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alpha(x, y) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0)
    {
        // The cell starts at the pen, or left of it by a negative left bearing.
        out.left = std::min(minX, 0) + left;
        out.top = top;
        // Both edges are inclusive: columns 3 to 7 make a width of 5.
        out.width = right - left + 1;
        out.height = bottom - top + 1;
        // Coverage is packed row after row with no padding, unlike the surface, whose rows are
        // `pitch` bytes apart.
        out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                             static_cast<std::size_t>(x)] = alpha(left + x, top + y);
    }
    SDL_FreeSurface(surface);
    return true;
}

const FontMetrics& FontMetrics::Estimate()
{
    // One shared instance that never loads a font, so its measures are the fallback values.
    static const FontMetrics estimate;
    return estimate;
}
} // namespace Engine
