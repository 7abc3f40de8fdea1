#pragma once

#include "engine/text/GlyphBitmap.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine
{
class TrueTypeFont;

// How wide characters are and how far lines lie apart, in ems (multiply by a text's em height for
// its units), for breaking and placing text lines. Made without a font it is the toolkit's fixed
// estimate: every character advances by half an em, lines are 1.2 em apart, no kerning. With a
// TrueType font loaded it reads the font's advances and kerning at `ReferencePixels` (hinting off,
// so they scale with the size); the interface painter draws with the same numbers, so a layout that
// measures with the same font agrees with the drawing. A runtime may hold one as a service: texts
// measure with it, or with the estimate when there is none. The desktop reads the font with SDL2_ttf
// (FontMetrics.cpp); builds without SDL read it with stb_truetype (FontMetricsStb.cpp).
class FontMetrics
{
public:
    // The em height, pixels, the font is read (and the painter's glyphs rendered) at.
    static constexpr int ReferencePixels = 64;
    // The estimate's advance of every character and distance between lines, ems.
    static constexpr float EstimateAdvance = 0.5f;
    static constexpr float EstimateLineHeight = 1.2f;

    FontMetrics();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // Opens the font file; false (an error line naming the file and the reason, the metrics unchanged)
    // when it cannot.
    bool LoadFont(const std::string& path);
    bool HasFont() const { return _font != nullptr || _trueType != nullptr; }
    // The open font at the reference size, null for the estimate and in builds without SDL. Owned by
    // these metrics.
    TTF_Font* Font() const { return _font; }
    // The same font read by stb_truetype in builds without SDL (its glyphs for the glyph atlas), null
    // on the desktop and for the estimate. Owned by these metrics.
    const TrueTypeFont* TrueType() const { return _trueType.get(); }

    // How far the pen moves after the code point, ems.
    float Advance(char32_t codePoint) const;
    // The adjustment between two consecutive code points, ems (0 without a font).
    float Kerning(char32_t left, char32_t right) const;
    // From one line's top to the next one's, ems.
    float LineHeight() const { return _lineHeight; }
    // The glyph's coverage at `ReferencePixels`, cropped to what it draws, for the glyph atlas; false
    // without a font or when the font has no glyph for the code point (a space gives an empty bitmap).
    bool RenderGlyph(char32_t codePoint, GlyphBitmap& out) const;

    // The estimate, for code that has no metrics of its own.
    static const FontMetrics& Estimate();

private:
    TTF_Font* _font = nullptr;
    // SDL2_ttf started by these metrics (the desktop reading only).
    [[maybe_unused]] bool _ttfStarted = false;
    std::unique_ptr<TrueTypeFont> _trueType;
    float _lineHeight = EstimateLineHeight;
    // Advances of the first 256 code points are read when the font opens; others on first use.
    std::array<float, 256> _latin{};
    mutable std::unordered_map<char32_t, float> _others;
};
} // namespace Engine
