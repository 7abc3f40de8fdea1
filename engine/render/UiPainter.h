#pragma once

#include "engine/render/PaintList.h"

#include <SDL.h>
#include <vector>

namespace Engine
{
struct ScreenFit;
class TextCache;

// Paints a PaintList into an SDL renderer: opaque rectangles and ellipses are gathered into batches of
// triangles drawn without blending, sent whenever something else comes next (so the order holds) and at
// the end; translucent rectangles are blended fills, translucent ellipses blended triangles (the
// software renderer blends a triangle through a scratch surface of its own, so opaque batches avoid
// that). Texts are drawn line by line from the text cache at their em height in output pixels, each
// line placed in its box by the alignment.
class UiPainter
{
public:
    // Segments of an ellipse's outline.
    static constexpr int EllipseSegments = 24;

    // `text` may be null (no font): texts are then skipped.
    void Paint(SDL_Renderer* renderer, const PaintList& list, const ScreenFit& fit, TextCache* text);

private:
    void Flush(SDL_Renderer* renderer);
    // Flushes first when the pending batch blends differently.
    void Begin(SDL_Renderer* renderer, bool blend);
    void AddRect(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit);
    void AddEllipse(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit);
    void DrawText(SDL_Renderer* renderer, const PaintList::Item& item, const ScreenFit& fit, TextCache& text);

    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    bool _blend = false;
};
} // namespace Engine
