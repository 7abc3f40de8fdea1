#pragma once

#include "engine/math/Vector2.h"

namespace Kestrune::App
{
// Turns window coordinates (SDL's: points, origin top-left, y down) into the game's pixel space (the
// drawable's pixels, origin bottom-left, y up). On a high-DPI screen a point covers several pixels.
struct ScreenMapping
{
    int windowWidth = 1;    // points
    int windowHeight = 1;   // points
    int drawableWidth = 1;  // pixels
    int drawableHeight = 1; // pixels

    // The game pixel at the centre of the window point (x, y).
    Engine::Vector2 ToGamePixels(int x, int y) const;
};
} // namespace Kestrune::App
