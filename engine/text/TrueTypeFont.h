#pragma once

#include "engine/text/GlyphBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
// A TrueType font read with stb_truetype, at a fixed em size in pixels: the advances, kerning and
// line distance of its characters and their glyphs' coverage bitmaps (unhinted, so they scale with
// the size). It stands in for SDL2_ttf where that library is missing (the browser build).
class TrueTypeFont
{
public:
    TrueTypeFont();
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Reads the font file (the first font of a collection) at `emPixels` per em; false with the reason
    // in `error` (the font unchanged) when the file is missing or not a font.
    bool Load(const std::string& path, int emPixels, std::string& error);
    // The same from the file's bytes.
    bool LoadBytes(std::vector<unsigned char> bytes, int emPixels, std::string& error);
    bool IsLoaded() const;

    // True when the font has a glyph for the code point.
    bool Provides(char32_t codePoint) const;
    // How far the pen moves after the code point, pixels (0 when the font lacks it).
    float Advance(char32_t codePoint) const;
    // The adjustment between two consecutive code points, pixels.
    float Kerning(char32_t left, char32_t right) const;
    // From one line's top to the next one's, pixels, rounded up as SDL2_ttf does.
    int LineSkip() const { return _lineSkip; }
    // The baseline's distance below the line's top, pixels, rounded up.
    int Ascent() const { return _ascent; }

    // The glyph's coverage; false when the font has no glyph for the code point. A glyph with nothing
    // to draw (a space) gives an empty bitmap.
    bool RenderGlyph(char32_t codePoint, GlyphBitmap& out) const;

private:
    struct Face;
    std::vector<unsigned char> _bytes;
    std::unique_ptr<Face> _face;
    float _scale = 0.0f;
    int _lineSkip = 0;
    int _ascent = 0;
};
} // namespace Engine
