#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
// One TrueType font and the textures of the text lines drawn with it, rendered in white (callers tint
// them with the texture colour and alpha mods, so a fading number reuses one texture) and kept by
// (line, pixel size). The cache holds at most `capacity` lines and drops the least recently used one
// to make room, so a steady frame renders nothing new and the memory stays bounded.
class TextCache
{
public:
    static constexpr std::size_t DefaultCapacity = 256;
    // Em heights outside this range, pixels, are not rendered (too small to read; too big for a texture).
    static constexpr int MinPixels = 3;
    static constexpr int MaxPixels = 400;
    // Lines wider than this many pixels are measured but not rendered (their texture would be huge).
    static constexpr int MaxLineWidth = 8192;

    struct Line
    {
        // Null for a line with nothing to draw (blank, or the font has no glyphs for it). Valid until
        // the next GetLine call: draw it at once.
        SDL_Texture* texture = nullptr;
        // Pixels.
        int width = 0;
        int height = 0;
    };

    // Draws into `renderer`, which must outlive the cache.
    explicit TextCache(SDL_Renderer* renderer, std::size_t capacity = DefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the font file; false (an error line naming the file and the reason) when it cannot.
    bool Open(const std::string& fontPath);
    bool IsOpen() const { return _font != nullptr; }

    // The texture of one line (no line breaks) at an em height of `pixels` (clamped to the range).
    // False when no font is open.
    bool GetLine(std::string_view line, int pixels, Line& out);
    // Pixels from one line's top to the next one's, and a line's height, at that em height.
    int LineSkip(int pixels);
    int LineHeight(int pixels);

    // Lines held now, and lines rendered since the cache was made (each miss renders one).
    std::size_t Size() const { return _entries.size(); }
    std::size_t Renders() const { return _renders; }

    // The system's DejaVu Sans, looked up in the usual font folders; empty when it is not installed.
    static std::string FindDefaultFont();

private:
    struct Entry
    {
        std::uint64_t hash = 0;
        std::string text;
        int pixels = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUse = 0;
    };
    struct Metrics
    {
        int height = 0;
        int skip = 0;
    };

    bool UseSize(int pixels);
    const Metrics& MetricsOf(int pixels);
    void Render(Entry& entry, std::string_view line, int pixels, std::uint64_t hash);

    SDL_Renderer* _renderer;
    std::size_t _capacity;
    TTF_Font* _font = nullptr;
    bool _ttfStarted = false;
    int _fontPixels = 0;
    std::vector<Entry> _entries;
    std::unordered_map<std::uint64_t, std::uint32_t> _index;
    std::array<Metrics, MaxPixels + 1> _metrics{};
    std::string _scratch;
    std::uint64_t _clock = 0;
    std::size_t _renders = 0;
};
} // namespace Engine
