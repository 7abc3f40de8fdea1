#include "engine/render/gl/ui/GlyphAtlas.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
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
    _dirty = true;
    Upload();
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t cp)
{
    if (!_metrics.HasFont()) return nullptr;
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
    TTF_Font* font = _metrics.Font();
    if (!TTF_GlyphIsProvided32(font, cp)) return false;
    out = Glyph{};
    int minX = 0;
    if (TTF_GlyphMetrics32(font, cp, &minX, nullptr, nullptr, nullptr, nullptr) != 0) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true; // a blank character: only its advance counts
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;
    // The drawn part of the cell.
    const auto* row0 = static_cast<const std::uint8_t*>(surface->pixels);
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y)
    {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(row0 + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
    {
        SDL_FreeSurface(surface);
        return true;
    }
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    if (_shelfX + w + Padding * 2 > Size)
    {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + Padding * 2 > Size || w + Padding * 2 > Size)
    {
        SDL_FreeSurface(surface);
        if (!_fullReported)
            Log::Warning("GlyphAtlas: the glyph texture is full; further characters are not drawn");
        _fullReported = true;
        return false;
    }
    const int atX = _shelfX + Padding;
    const int atY = _shelfY + Padding;
    for (int y = 0; y < h; ++y)
    {
        const auto* row = reinterpret_cast<const std::uint32_t*>(row0 + static_cast<std::ptrdiff_t>(top + y) *
                                                                            surface->pitch);
        std::uint8_t* to = &_pixels[static_cast<std::size_t>(atY + y) * Size + static_cast<std::size_t>(atX)];
        for (int x = 0; x < w; ++x)
            to[x] = static_cast<std::uint8_t>(row[left + x] >> 24);
    }
    SDL_FreeSurface(surface);
    _shelfX += w + Padding * 2;
    _shelfHeight = std::max(_shelfHeight, h + Padding * 2);
    _dirty = true;

    constexpr float texel = 1.0f / static_cast<float>(Size);
    out.u0 = static_cast<float>(atX) * texel;
    out.v0 = static_cast<float>(atY) * texel;
    out.u1 = static_cast<float>(atX + w) * texel;
    out.v1 = static_cast<float>(atY + h) * texel;
    // The rendered cell starts at the pen, or left of it by a negative left bearing; its top row is
    // the line's top.
    out.x = static_cast<float>(std::min(minX, 0) + left);
    out.y = static_cast<float>(top);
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
    const int rows = std::min(UsedHeight() + Padding, Size);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Size, rows, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}
} // namespace Engine
