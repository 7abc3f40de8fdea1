#pragma once

#include "engine/math/Color.h"
#include "engine/render/PaintList.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/UiPainter.h"
#include "engine/render/WorldOverlays.h"
#include "engine/ui/UiDrawList.h"

#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Runtime;
class TextCache;

// Draws one frame of a runtime into an SDL renderer of the given pixel size, in three layers: the 3D
// scene through the main camera (flat-shaded shapes, far first), the world's labels and bars, then the
// screen interface. The game's pixel space (the Input's screen size) is fitted into the output keeping
// its aspect, with letterbox bars around it. The renderer must outlive this object; the runtime must be
// the current one while drawing. A steady frame allocates nothing once its buffers and text are warm.
class FrameRenderer
{
public:
    // Loads the font (DejaVu Sans via SDL2_ttf) from the system's font folders.
    explicit FrameRenderer(SDL_Renderer* renderer);
    // The same with a font file of the caller's choosing.
    FrameRenderer(SDL_Renderer* renderer, const std::string& fontPath);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Behind the scene, inside the game area.
    Color backgroundColor{0.74f, 0.80f, 0.82f, 1.0f};
    // The bars around the game area when the output's aspect differs.
    Color letterboxColor = Color::Black();

    // False (with an error line) if there is no renderer or the font failed; without a font everything
    // but text is still drawn.
    bool Ok() const { return _ok; }
    // Clears and draws; no Present. Nothing happens without a renderer, and nothing but the background
    // when `runtime` is not the current runtime (a warning, once).
    void Draw(Runtime& runtime, int pixelWidth, int pixelHeight);

    // The shapes drawn by the last Draw (tests, frame statistics).
    std::size_t ShapesDrawn() const { return _shapesDrawn; }
    std::size_t TrianglesDrawn() const { return _sorted.size() / 3; }
    // The text cache; null when the font failed.
    const TextCache* TextLines() const;

private:
    struct ShapeRange
    {
        float depth;
        std::uint32_t order;
        std::uint32_t first;
        std::uint32_t count;
        bool translucent;
    };
    void DrawScene(Runtime& runtime, const ScreenFit& fit);
    void DrawInterface(Runtime& runtime);

    SDL_Renderer* _renderer;
    std::unique_ptr<TextCache> _text;
    bool _ok = false;
    bool _warnedRuntime = false;
    SceneDrawList _scene;
    ShapeMesher _mesher;
    WorldOverlays _overlays;
    UiDrawList _ui;
    PaintList _paint;
    UiPainter _painter;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<int> _sorted;
    std::vector<ShapeRange> _ranges;
    std::size_t _shapesDrawn = 0;
};
} // namespace Engine
