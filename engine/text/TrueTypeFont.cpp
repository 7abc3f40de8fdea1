/*
 * Turns a font file or its bytes into pixel metrics and coverage bitmaps with stb_truetype. Load
 * reads the file and hands its bytes to LoadBytes, which checks them, keeps them with the parsed
 * face and works out one scale from font units to pixels. The queries then share that face and
 * scale; before a successful load they report a missing glyph or zero.
 */
#include "engine/text/TrueTypeFont.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

// Compiled here with internal linkage, so no other copy of the library can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace Engine
{
// Defined here so that the header needs no stb_truetype types. Its font info points into `_bytes`,
// so the two are replaced together.
struct TrueTypeFont::Face
{
    stbtt_fontinfo info{};
};

// The constructor and destructor are defined where Face is complete, as the unique_ptr to it
// requires.
TrueTypeFont::TrueTypeFont() = default;
TrueTypeFont::~TrueTypeFont() = default;

bool TrueTypeFont::Load(const std::string& path, int emPixels, std::string& error)
{
    // A folder opens as a stream but throws when read.
    std::error_code missing;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, missing)) in.open(path, std::ios::binary);
    if (!in.is_open())
    {
        error = "the file cannot be read";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = "the file cannot be read";
        return false;
    }
    return LoadBytes(std::move(bytes), emPixels, error);
}

bool TrueTypeFont::LoadBytes(std::vector<unsigned char> bytes, int emPixels, std::string& error)
{
    if (emPixels <= 0)
    {
        error = "the size must be positive";
        return false;
    }
    // stb_truetype trusts the tables' offsets; a file too short for its header is refused here.
    const int offset = bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    // Built aside and moved into the members only after both checks pass, so a failed load leaves
    // the earlier font usable.
    auto face = std::make_unique<Face>();
    if (offset < 0 || stbtt_InitFont(&face->info, bytes.data(), offset) == 0)
    {
        error = "it is not a TrueType or OpenType font";
        return false;
    }
    _bytes = std::move(bytes);
    // The vector's buffer moved with it, so the font's pointer into it still holds.
    _face = std::move(face);
    // Font units to pixels: 2048 units per em at 16 pixels give 1/128, so an ascent of 1900 units
    // is 14.84 and rounds up to 15.
    _scale = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(emPixels));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &lineGap);
    _ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * _scale));
    // The descent is negative below the baseline, so subtracting it adds: (1900 + 500 + 0) / 128 =
    // 18.75, rounded up to 19.
    _lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * _scale));
    return true;
}

bool TrueTypeFont::IsLoaded() const
{
    return _face != nullptr;
}

bool TrueTypeFont::Provides(char32_t cp) const
{
    // Glyph index 0 is the font's missing-glyph entry, so it counts as not provided.
    return _face && stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp)) != 0;
}

float TrueTypeFont::Advance(char32_t cp) const
{
    if (!Provides(cp)) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_face->info, static_cast<int>(cp), &advance, &bearing);
    // Whole pixels, as the desktop's library gives them at this size.
    return std::round(static_cast<float>(advance) * _scale);
}

float TrueTypeFont::Kerning(char32_t left, char32_t right) const
{
    if (!_face) return 0.0f;
    const int kern =
        stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(left), static_cast<int>(right));
    return std::round(static_cast<float>(kern) * _scale);
}

bool TrueTypeFont::RenderGlyph(char32_t cp, GlyphBitmap& out) const
{
    // Cleared first, so no early return leaves an earlier glyph's pixels in `out`.
    out = GlyphBitmap{};
    if (!Provides(cp)) return false;
    const int glyph = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, _scale, _scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0 || stbtt_IsGlyphEmpty(&_face->info, glyph) != 0) return true;
    out.left = x0;
    // `y0` counts down from the baseline and is negative above it: ascent 15 and `y0` -12 put the
    // box 3 pixels below the line's top.
    out.top = _ascent + y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&_face->info, out.coverage.data(), out.width, out.height, out.width, _scale, _scale,
                          glyph);
    return true;
}
} // namespace Engine
