#pragma once

#include "engine/math/Vector2.h"

namespace Loomwork::UI
{
// The arithmetic shared by the paged strips. A strip shows page p (from 1) when its anchored x is
// x(p) = -w/2 - w * (p - 1), w being the page width in strip units; pointer travel in screen pixels
// is used directly as strip units.
class PageStrip
{
public:
    // x(page) for a page width `pageWidth`.
    static float XPosOfPage(float pageWidth, int page);
    // Where a drag of `dx` pixels from `start` puts the strip: x clamped to [-w * pageCount, 0], y kept.
    static Engine::Vector2 DragTarget(Engine::Vector2 start, float dx, float pageWidth, int pageCount);
    // The page a release after `dx` pixels from `start` glides to: (start.x + dx - w/2) / w rounded
    // to the nearest whole number (halves to the even one), clamped to -pageCount .. -1, made positive.
    static int ReleasePage(float startX, float dx, float pageWidth, int pageCount);
    // One step of the critically damped glide towards `target` (velocity in units per second, carried
    // between calls) with smoothing time `smoothTime` seconds over `deltaTime` seconds; a result that
    // would pass the target stops on it with velocity 0. A zero step leaves everything as it is.
    static Engine::Vector2 SmoothDamp(Engine::Vector2 current, Engine::Vector2 target,
                                      Engine::Vector2& velocity, float smoothTime, float deltaTime);
    // A width that can divide: positive and finite.
    static bool IsUsableWidth(float pageWidth);
};
} // namespace Loomwork::UI
