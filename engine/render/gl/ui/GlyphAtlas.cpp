/*
 * Keeps a byte-per-texel copy of the glyph texture in memory, fills it shelf by shelf, and sends
 * it to GL in batches. Find remembers the outcome of each lookup and calls Pack only for a code
 * point it has not met; Pack writes to the copy and marks it dirty, so a new glyph reaches the
 * texture at the next Upload. Before Init has opened a font, Find returns null and remembers
 * nothing.
 */
#include "engine/render/gl/ui/GlyphAtlas.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace Engine
{
GlyphAtlas::~GlyphAtlas()
{
    if (_texture && GlContextIsCurrent()) glDeleteTextures(1, &_texture);
}

bool GlyphAtlas::Init(const std::string& fontPath)
{
    if (!_metrics.LoadFont(fontPath)) return false;
    _pixels.assign(static_cast<std::size_t>(Size) * Size, 0);
    if (!_texture) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (char32_t cp = 32; cp < 127; ++cp)
        Find(cp);
    for (char32_t cp = 160; cp < 256; ++cp)
        Find(cp);
    // Forces the upload even if no glyph was packed: the minifying filter reads mipmaps, and
    // Upload is what generates them.
    _dirty = true;
    Upload();
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t cp)
{
    if (!_metrics.HasFont()) return nullptr;
    // Both stores keep an entry where it is, since an unordered_map does not move its elements
    // when it rehashes, so the returned pointer outlives later lookups.
    Entry* entry = nullptr;
    if (cp < _latin.size())
        entry = &_latin[cp];
    else
        entry = &_others[cp];
    if (!entry->known)
    {
        entry->known = true;
        entry->provided = Pack(cp, entry->glyph);
        if (entry->provided) ++_count;
    }
    return entry->provided ? &entry->glyph : nullptr;
}

bool GlyphAtlas::Pack(char32_t cp, Glyph& out)
{
    out = Glyph{};
    GlyphBitmap bitmap;
    if (!_metrics.RenderGlyph(cp, bitmap)) return false;
    const int w = bitmap.width;
    const int h = bitmap.height;
    if (w <= 0 || h <= 0) return true; // a blank character: only its advance counts
    // A glyph 20 wide takes 32 texels with its padding: at _shelfX 992 it still fits in 1024, at
    // 993 it opens a new shelf.
    if (_shelfX + w + Padding * 2 > Size)
    {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + Padding * 2 > Size || w + Padding * 2 > Size)
    {
        if (!_fullReported)
            Log::Warning("GlyphAtlas: the glyph texture is full; further characters are not drawn");
        _fullReported = true;
        return false;
    }
    const int atX = _shelfX + Padding;
    const int atY = _shelfY + Padding;
    for (int y = 0; y < h; ++y)
        std::copy_n(&bitmap.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], w,
                    &_pixels[static_cast<std::size_t>(atY + y) * Size + static_cast<std::size_t>(atX)]);
    _shelfX += w + Padding * 2;
    _shelfHeight = std::max(_shelfHeight, h + Padding * 2);
    _dirty = true;

    constexpr float texel = 1.0f / static_cast<float>(Size);
    out.u0 = static_cast<float>(atX) * texel;
    out.v0 = static_cast<float>(atY) * texel;
    out.u1 = static_cast<float>(atX + w) * texel;
    out.v1 = static_cast<float>(atY + h) * texel;
    out.x = static_cast<float>(bitmap.left);
    out.y = static_cast<float>(bitmap.top);
    out.width = static_cast<float>(w);
    out.height = static_cast<float>(h);
    out.visible = true;
    return true;
}

void GlyphAtlas::Upload()
{
    if (!_dirty || !_texture) return;
    _dirty = false;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Resends everything from the top down to the last shelf. The extra Padding could pass the
    // last row, hence the cap at Size.
    const int rows = std::min(UsedHeight() + Padding, Size);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Size, rows, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}
} // namespace Engine
