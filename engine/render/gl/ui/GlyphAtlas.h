#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/ui/FontMetrics.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
// The interface's glyphs in one single-channel GL texture: each glyph is rendered once by the font's
// metrics (FontMetrics::RenderGlyph: SDL2_ttf on the desktop, stb_truetype in the browser) at
// FontMetrics::ReferencePixels and packed in shelves; the painter scales the quads to the text's size
// (mipmaps keep small text smooth). Printable ASCII and Latin-1 are packed when the font opens, other
// characters the first time they are asked for. A full atlas logs one warning and leaves the further
// characters out. Needs the GL context current for Init, Upload and the destructor.
class GlyphAtlas
{
public:
    static constexpr int Size = 1024;
    // Empty texels around each glyph, so the smaller mipmap levels do not blend neighbours in.
    static constexpr int Padding = 6;

    struct Glyph
    {
        // Texture coordinates of the glyph's box (v down: row 0 of the texture is the top).
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        // The box at the reference size, pixels: from the pen (x) and from the line's top (y, down).
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        // False for a character with nothing to draw (a space): only its advance counts.
        bool visible = false;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font (its metrics below) and packs the common characters; false (an error line) when
    // the font cannot be opened.
    bool Init(const std::string& fontPath);
    bool Ok() const { return _texture != 0; }
    const FontMetrics& Metrics() const { return _metrics; }

    // The glyph of a code point, packed now if it was not (null when the font has none or the atlas is
    // full; either is remembered, so it is not tried again). Valid as long as the atlas.
    const Glyph* Find(char32_t codePoint);
    // Sends glyphs packed since the last call to the texture (with new mipmaps); nothing when none were.
    void Upload();
    GLuint Texture() const { return _texture; }
    // Glyphs packed so far, and the texels used from the top (the shelves' extent).
    std::size_t GlyphCount() const { return _count; }
    int UsedHeight() const { return _shelfY + _shelfHeight; }

private:
    bool Pack(char32_t codePoint, Glyph& out);

    FontMetrics _metrics;
    GLuint _texture = 0;
    std::vector<std::uint8_t> _pixels;
    bool _dirty = false;
    bool _fullReported = false;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    std::size_t _count = 0;
    // Looked-up code points; one not `provided` has no glyph and is not rendered again and again.
    struct Entry
    {
        bool known = false;
        bool provided = false;
        Glyph glyph;
    };
    std::array<Entry, 256> _latin{};
    std::unordered_map<char32_t, Entry> _others;
};
} // namespace Engine
