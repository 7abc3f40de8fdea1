/*
 * Turns a paint list into SDL draw calls, keeping the list's order. Opaque rectangles and ellipses
 * collect in _vertices and _indices, with _blend telling how the pending triangles are to be
 * drawn. Translucent rectangles and texts go straight to the renderer, so the pending batch is
 * flushed before them. Positions pass through ScreenFit to output pixels, and shapes or text boxes
 * far outside are dropped.
 */
#include "engine/render/UiPainter.h"

#include "engine/math/Mathf.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Infinities and NaN count as 0, and the rest is clamped and rounded: 0.5 gives 127.5, stored as
// 128.
std::uint8_t Channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c)
{
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Rectangles this far outside the output are left out; they would only cost the rasteriser.
constexpr float MaxPixels = 32768.0f;

// A NaN fails these comparisons too, so such a rectangle is dropped.
bool Sane(const UiRect& r)
{
    return std::fabs(r.x) < MaxPixels && std::fabs(r.y) < MaxPixels && r.width < MaxPixels &&
           r.height < MaxPixels;
}
} // namespace

void UiPainter::Paint(SDL_Renderer* renderer, const PaintList& list, const ScreenFit& fit, TextCache* text)
{
    if (!renderer) return;
    for (const PaintList::Item& item : list.Items())
    {
        switch (item.kind)
        {
        case PaintList::Item::Kind::Rect:
            AddRect(renderer, item, fit);
            break;
        case PaintList::Item::Kind::Ellipse:
            AddEllipse(renderer, item, fit);
            break;
        case PaintList::Item::Kind::Text:
            if (!text || !text->IsOpen()) break;
            // DrawText copies textures at once, so shapes listed earlier must reach the renderer
            // first or they would cover the text.
            Flush(renderer);
            DrawText(renderer, item, fit, *text);
            break;
        }
    }
    Flush(renderer);
}

void UiPainter::Begin(SDL_Renderer* renderer, bool blend)
{
    // The flush comes before the assignment because the pending triangles still need the old mode.
    if (blend != _blend) Flush(renderer);
    _blend = blend;
}

void UiPainter::Flush(SDL_Renderer* renderer)
{
    if (_indices.empty()) return;
    // Geometry without a texture takes the renderer's draw blend mode, so it has to be set before
    // the call.
    SDL_SetRenderDrawBlendMode(renderer, _blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    // Indices count from the start of the batch, so both arrays are emptied together.
    _vertices.clear();
    _indices.clear();
}

void UiPainter::AddRect(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit)
{
    const UiRect r = fit.ToOutput(item.rect);
    if (!Sane(r)) return;
    const SDL_Color c = ToSdl(item.color);
    if (c.a < 255)
    {
        Flush(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect to{r.x, r.y, r.width, r.height};
        SDL_RenderFillRectF(renderer, &to);
        return;
    }
    Begin(renderer, false);
    // Corners are numbered from the batch's current end: after one rectangle, first is 4 and the
    // indices are 4, 5, 6, 4, 6, 7.
    const int first = static_cast<int>(_vertices.size());
    _vertices.push_back({{r.x, r.y}, c, {0, 0}});
    _vertices.push_back({{r.x + r.width, r.y}, c, {0, 0}});
    _vertices.push_back({{r.x + r.width, r.y + r.height}, c, {0, 0}});
    _vertices.push_back({{r.x, r.y + r.height}, c, {0, 0}});
    for (const int i : {0, 1, 2, 0, 2, 3})
        _indices.push_back(first + i);
}

void UiPainter::AddEllipse(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit)
{
    const UiRect r = fit.ToOutput(item.rect);
    if (!Sane(r)) return;
    const SDL_Color c = ToSdl(item.color);
    Begin(renderer, c.a < 255);
    const float cx = r.x + r.width * 0.5f;
    const float cy = r.y + r.height * 0.5f;
    // A fan around the centre: 25 vertices and 24 triangles for 24 segments.
    const int centre = static_cast<int>(_vertices.size());
    _vertices.push_back({{cx, cy}, c, {0, 0}});
    for (int i = 0; i < EllipseSegments; ++i)
    {
        const float a = 2.0f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(EllipseSegments);
        _vertices.push_back(
            {{cx + std::cos(a) * r.width * 0.5f, cy + std::sin(a) * r.height * 0.5f}, c, {0, 0}});
    }
    for (int i = 0; i < EllipseSegments; ++i)
    {
        _indices.push_back(centre);
        _indices.push_back(centre + 1 + i);
        // The modulo closes the outline: for i = 23 it gives 0, the first outline point again.
        _indices.push_back(centre + 1 + (i + 1) % EllipseSegments);
    }
}

void UiPainter::DrawText(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit,
                         TextCache& text)
{
    const float wanted = item.fontPixels * fit.scale;
    // Written as a negated comparison so that a NaN size returns as well.
    if (!(wanted >= static_cast<float>(TextCache::MinPixels))) return;
    // The cap at 1e6 keeps the rounded value inside int. A wanted size of 600 renders at 400 with
    // a stretch of 1.5.
    const int pixels = std::min(static_cast<int>(std::lround(std::min(wanted, 1e6f))), TextCache::MaxPixels);
    // Past the largest size the lines are stretched rather than rendered bigger.
    const float stretch =
        wanted > static_cast<float>(TextCache::MaxPixels) ? wanted / TextCache::MaxPixels : 1.0f;
    const UiRect box = fit.ToOutput(item.rect);
    if (!Sane(box)) return;

    const std::string_view all = item.text;
    // Empty text counts as one line, and a trailing line break adds a blank one that still takes
    // up height.
    const int lines = 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    const float skip = static_cast<float>(text.LineSkip(pixels)) * stretch;
    // The last line adds its height, the others their skip: three lines of height 20 and skip 24
    // make 20 + 48 = 68.
    const float height =
        static_cast<float>(text.LineHeight(pixels)) * stretch + skip * static_cast<float>(lines - 1);
    const Vector2 f = AlignmentFraction(item.alignment);
    // A fraction of 1 puts the block at the box's top, 0 at its bottom. For a box 100 high, a
    // block of 68 and 0.5, it starts 16 below box.y. A box of zero size acts as an anchor point.
    const float top = box.y + (1.0f - f.y) * (box.height - height);
    const SDL_Color c = ToSdl(item.color);

    std::size_t start = 0;
    for (int i = 0; i < lines; ++i)
    {
        // On the last line find returns npos, which min turns into the text's end. The loop stops
        // at the line count, before start could be used past that end.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        TextCache::Line drawn;
        // A line without a texture draws nothing, but i still advances, so its gap remains.
        if (!text.GetLine(line, pixels, drawn) || !drawn.texture) continue;
        const float w = static_cast<float>(drawn.width) * stretch;
        const float h = static_cast<float>(drawn.height) * stretch;
        const SDL_FRect to{std::round(box.x + f.x * (box.width - w)),
                           std::round(top + skip * static_cast<float>(i)), w, h};
        // The cached texture may be shared by texts of other colours and keeps its mods, so both
        // are set before each copy.
        SDL_SetTextureColorMod(drawn.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn.texture, c.a);
        SDL_RenderCopyF(renderer, drawn.texture, nullptr, &to);
    }
}
} // namespace Engine
