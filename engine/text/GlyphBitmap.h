#pragma once

#include <cstdint>
#include <vector>

namespace Engine
{
// One glyph's coverage, as the interface's glyph atlas packs it: what FontMetrics::RenderGlyph gives
// on every target (SDL2_ttf on the desktop, stb_truetype in the browser).
struct GlyphBitmap
{
    // The drawn box, pixels at the font's size: from the pen (x), from the line's top (y, down), and
    // its size. Empty (0 by 0) for a glyph with nothing to draw, such as a space.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width * height coverage values (0 empty, 255 full), rows from the top.
    std::vector<std::uint8_t> coverage;
};
} // namespace Engine
