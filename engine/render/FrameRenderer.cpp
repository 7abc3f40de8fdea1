/*
 * Paints a frame back to front with SDL: letterbox bars and background, then the scene's triangles
 * sorted far to near, then a paint list of world overlays followed by the interface. DrawScene
 * empties that list, DrawInterface appends to it and the painter goes last, so the order of these
 * calls matters. The vertex, index and range buffers are members reused from frame to frame.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TextCache.h"
#include "engine/render/ViewProjector.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/render/mesh/MeshSurface.h"
#include "engine/render/mesh/PaletteColors.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 and so 128. NaN and infinities become 0, and
// values outside the range are clamped.
std::uint8_t Channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f));
}

void SetColor(SDL_Renderer* renderer, const Color& c)
{
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

// Rounds the edges, not the size, so rectangles that share an edge leave no gap. With x 0.4 and
// width 10.3 the right edge 10.7 becomes 11, giving width 11; a neighbour starting at 10.7 also
// starts at 11.
SDL_Rect Pixels(const UiRect& r)
{
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, static_cast<int>(std::lround(r.x + r.width)) - x0,
            static_cast<int>(std::lround(r.y + r.height)) - y0};
}
} // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : FrameRenderer(renderer, TextCache::FindDefaultFont())
{
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const std::string& fontPath) : _renderer(renderer)
{
    if (!_renderer)
    {
        Log::Error("FrameRenderer: no SDL renderer to draw into");
        return;
    }
    _text = std::make_unique<TextCache>(_renderer);
    _ok = _text->Open(fontPath);
    // A null cache is what tells the painter and TextLines that there is no font.
    if (!_ok) _text.reset();
}

// Defined here because unique_ptr needs the complete TextCache to delete it, and the header only
// declares that class.
FrameRenderer::~FrameRenderer() = default;

const TextCache* FrameRenderer::TextLines() const
{
    return _text.get();
}

void FrameRenderer::Draw(Runtime& runtime, int pixelWidth, int pixelHeight)
{
    if (!_renderer) return;
    // Both counts are reset before the early returns, so a frame drawn empty reports no shapes and
    // no triangles.
    _shapesDrawn = 0;
    _sorted.clear();
    const Input* input = runtime.TryService<Input>();
    const Vector2 game = input ? input->ScreenSize()
                               : Vector2{static_cast<float>(Input::DefaultScreenWidth),
                                         static_cast<float>(Input::DefaultScreenHeight)};
    const ScreenFit fit = ScreenFit::Make(game, pixelWidth, pixelHeight);

    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Each pixel is filled once: the game area in the background, the bars around it in the letterbox
    // colour (a full clear first would double the cost of the largest fill of the frame).
    const SDL_Rect area = Pixels(fit.Area());
    const int w = std::max(pixelWidth, 1);
    const int h = std::max(pixelHeight, 1);
    // Top and bottom bars span the full width, the side bars only the height of the area, so
    // corners are not filled twice. An area of 1600x900 at y 150 in a 1600x1200 output gives two
    // bars 150 high and two of width 0, which are skipped.
    const SDL_Rect bars[4] = {{0, 0, w, area.y},
                              {0, area.y + area.h, w, h - area.y - area.h},
                              {0, area.y, area.x, area.h},
                              {area.x + area.w, area.y, w - area.x - area.w, area.h}};
    SetColor(_renderer, letterboxColor);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_renderer, &bar);
    SetColor(_renderer, backgroundColor);
    SDL_RenderFillRect(_renderer, &area);

    if (!Runtime::HasCurrent() || &Runtime::Current() != &runtime)
    {
        if (!_warnedRuntime)
            Log::Warning("FrameRenderer: the runtime to draw is not the current one; drawn empty");
        _warnedRuntime = true;
        return;
    }
    // Keeps shapes, labels and interface off the bars; the clip is lifted again at the end.
    SDL_RenderSetClipRect(_renderer, &area);
    DrawScene(runtime, fit);
    DrawInterface(runtime);
    _painter.Paint(_renderer, _paint, fit, _text.get());
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void FrameRenderer::DrawScene(Runtime& runtime, const ScreenFit& fit)
{
    // Emptied before the camera check: without a camera the interface is still painted, and last
    // frame's overlays must not come back with it.
    _paint.Clear();
    const CameraRegistry* cameras = runtime.TryService<CameraRegistry>();
    const Camera* camera = cameras ? cameras->Main() : nullptr;
    if (!camera) return;
    CameraProjection projection = camera->Projection();
    // The camera must project into the same pixel space that the fit maps to the output.
    projection.screenSize = fit.gameSize;
    const ViewProjector view(projection);

    _scene.Build(runtime);
    _vertices.clear();
    _indices.clear();
    _ranges.clear();
    // Scene position of each shape, meshes after plain shapes. std::sort is not stable, so this
    // number settles equal depths; it also advances for shapes that append nothing, which leaves
    // harmless gaps.
    std::uint32_t order = 0;
    const auto add = [&](const Shape& shape, const Color& color)
    {
        // The shape's triangles are the indices from here to the end of the list after Append;
        // sorting then moves only these small ranges.
        const std::uint32_t first = static_cast<std::uint32_t>(_indices.size());
        float depth = 0.0f;
        if (_mesher.Append(shape, color, view, fit, _vertices, _indices, depth))
            _ranges.push_back({depth, order, first, static_cast<std::uint32_t>(_indices.size()) - first,
                               Channel(color.a) < 255});
        // Decided on the rounded channel: alpha 0.999 becomes 255 and counts as opaque, 0.99
        // becomes 252 and blends.
        ++order;
    };
    for (const SceneDrawList::ShapeItem& item : _scene.Shapes())
        add(item.shape, item.color);
    // Objects drawn by meshes show each mesh's stand-in shape, so this path draws as much as the GL one.
    const PaletteColors* palette = runtime.TryService<PaletteColors>();
    for (const MeshRenderer* mesh : _scene.Meshes())
        add(MeshSurface::OutlineOf(*mesh), MeshSurface::ColorOf(*mesh, palette));
    // Painter's order: far shapes first; equal depths keep the scene's order.
    std::sort(_ranges.begin(), _ranges.end(),
              [](const ShapeRange& a, const ShapeRange& b)
              { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    _shapesDrawn = _ranges.size();
    // Runs of opaque shapes are drawn without blending: the software renderer blends each triangle
    // through a scratch surface of its own, which costs far more than the triangle.
    std::size_t runStart = 0;
    bool runBlends = false;
    // Draws the indices gathered since the last run, then starts the next run at the end. The
    // whole vertex array goes along each time because the indices count from its beginning.
    const auto drawRun = [&]
    {
        if (_sorted.size() == runStart) return;
        SDL_SetRenderDrawBlendMode(_renderer, runBlends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                           _sorted.data() + runStart, static_cast<int>(_sorted.size() - runStart));
        runStart = _sorted.size();
    };
    for (const ShapeRange& r : _ranges)
    {
        // A change of blending closes the run, so opaque, opaque, translucent, opaque takes three
        // draws. Depth order is kept rather than grouping all the opaque shapes. If the first
        // shape is translucent, the run is still empty and nothing is drawn here.
        if (r.translucent != runBlends) drawRun();
        runBlends = r.translucent;
        _sorted.insert(_sorted.end(), _indices.begin() + r.first, _indices.begin() + r.first + r.count);
    }
    // No change of blending follows the last run, so it is drawn here.
    drawRun();

    // Only queued here; Draw paints the list once the triangles are down.
    _overlays.Build(_scene, view, _paint);
}

void FrameRenderer::DrawInterface(Runtime& runtime)
{
    const EventSystem* events = runtime.TryService<EventSystem>();
    if (!events) return;
    _ui.Build(*events);
    _paint.AddInterface(_ui);
}
} // namespace Engine
