/*
 * Looks up rendered text lines by a hash of their bytes and pixel size, and renders a line with
 * SDL_ttf only when no entry matches. GetLine drives the work: _index gives a position in
 * _entries, and Render fills that slot with a white texture and its size. Positions stay valid
 * because entries are reused in place and are removed only when Open empties everything. The one
 * font object is switched between sizes, so code that measures or renders must go through UseSize
 * first. Open must succeed before lines or metrics are available.
 */
#include "engine/render/TextCache.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Engine
{
namespace
{
std::uint64_t HashOf(std::string_view line, int pixels)
{
    // FNV-1a over the bytes, then the size mixed in.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : line)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // The size is part of the key, so one text at 12 and at 20 pixels takes two entries.
    h ^= static_cast<std::uint64_t>(pixels) * 0x9E3779B97F4A7C15ull;
    h *= 1099511628211ull;
    return h;
}
} // namespace

// Capacity 0 becomes 1, so GetLine always has a slot to fill or to evict.
TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity)
    : _renderer(renderer), _capacity(std::max<std::size_t>(capacity, 1))
{
    _entries.reserve(_capacity);
    _index.reserve(_capacity * 2);
}

TextCache::~TextCache()
{
    for (Entry& e : _entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (_font) TTF_CloseFont(_font);
    if (_ttfStarted) TTF_Quit();
}

std::string TextCache::FindDefaultFont()
{
    static constexpr const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined just moves the
    // search to the next one.
    for (const char* path : candidates)
        if (std::filesystem::is_regular_file(path, error)) return path;
    return {};
}

bool TextCache::Open(const std::string& fontPath)
{
    // Started once per cache, however often Open is called, to match the single TTF_Quit in the
    // destructor.
    if (!_ttfStarted)
    {
        if (TTF_Init() != 0)
        {
            Log::Error(std::string("Text: the font library could not start: ") + TTF_GetError());
            return false;
        }
        _ttfStarted = true;
    }
    if (fontPath.empty())
    {
        Log::Error("Text: no font file (DejaVu Sans was not found; install the package fonts-dejavu-core)");
        return false;
    }
    // The new font is opened before the old one is closed, so a failure leaves the old font and
    // its lines in use.
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 32);
    if (!font)
    {
        Log::Error("Text: could not open the font '" + fontPath + "': " + TTF_GetError());
        return false;
    }
    if (_font) TTF_CloseFont(_font);
    _font = font;
    // Must equal the size passed to TTF_OpenFont, since UseSize skips the switch when the two
    // sizes agree.
    _fontPixels = 32;
    TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
    for (Entry& e : _entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _entries.clear();
    _index.clear();
    _metrics.fill({});
    return true;
}

bool TextCache::UseSize(int pixels)
{
    if (pixels == _fontPixels) return true;
    if (TTF_SetFontSize(_font, pixels) != 0) return false;
    _fontPixels = pixels;
    return true;
}

const TextCache::Metrics& TextCache::MetricsOf(int pixels)
{
    // Callers clamp first: the array has MaxPixels + 1 slots and the size is the index. Height 0
    // marks a size not measured yet, which is why measured values are raised to at least 1.
    Metrics& m = _metrics[static_cast<std::size_t>(pixels)];
    if (m.height == 0 && UseSize(pixels))
    {
        m.height = std::max(TTF_FontHeight(_font), 1);
        m.skip = std::max(TTF_FontLineSkip(_font), 1);
    }
    return m;
}

int TextCache::LineSkip(int pixels)
{
    if (!_font) return 0;
    return MetricsOf(std::clamp(pixels, MinPixels, MaxPixels)).skip;
}

int TextCache::LineHeight(int pixels)
{
    if (!_font) return 0;
    return MetricsOf(std::clamp(pixels, MinPixels, MaxPixels)).height;
}

bool TextCache::GetLine(std::string_view line, int pixels, Line& out)
{
    if (!_font) return false;
    pixels = std::clamp(pixels, MinPixels, MaxPixels);
    const std::uint64_t hash = HashOf(line, pixels);
    ++_clock;
    Entry* entry = nullptr;
    if (const auto it = _index.find(hash); it != _index.end())
    {
        entry = &_entries[it->second];
        // Two lines with one hash share the slot: the newer one is rendered over the older.
        if (entry->pixels != pixels || entry->text != line) Render(*entry, line, pixels, hash);
    }
    else
    {
        if (_entries.size() < _capacity)
        {
            _entries.emplace_back();
            entry = &_entries.back();
        }
        else
        {
            // With capacity 2, A used at clocks 1 and 3 and B at 2, a new line C takes B's slot.
            entry = &*std::min_element(_entries.begin(), _entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            // Must run before Render overwrites entry->hash, or the old key would still lead to
            // this slot.
            _index.erase(entry->hash);
        }
        _index[hash] = static_cast<std::uint32_t>(entry - _entries.data());
        Render(*entry, line, pixels, hash);
    }
    entry->lastUse = _clock;
    out = {entry->texture, entry->width, entry->height};
    return true;
}

void TextCache::Render(Entry& entry, std::string_view line, int pixels, std::uint64_t hash)
{
    ++_renders;
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    // The fields are filled before any early return, so a blank, too wide or failed line is still
    // a complete entry with a null texture, and asking again is a hit.
    entry.texture = nullptr;
    entry.hash = hash;
    entry.text.assign(line);
    entry.pixels = pixels;
    entry.width = 0;
    entry.height = MetricsOf(pixels).height;
    // MetricsOf may have answered from its table without touching the font, so the size is set
    // here again.
    if (line.empty() || !UseSize(pixels)) return;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    _scratch.assign(line);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(_font, _scratch.c_str(), &w, &h) != 0) return;
    entry.width = w;
    if (w > MaxLineWidth) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(_font, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
}
} // namespace Engine
