#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
// A text label of the interface, drawn inside its element's rectangle. Lines break at '\n', and with
// `wrap` also where the next word would pass the rectangle's right edge (see BreakTextLines).
class Text : public Graphic
{
public:
    // UTF-8.
    std::string text;
    // Height of one em, canvas units.
    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;
    // Breaks lines to stay within the element's width.
    bool wrap = false;

    Text() { color = Color(0.2f, 0.2f, 0.2f, 1.0f); }

    // The size the text needs, canvas units: its widest line and its lines' height, measured with the
    // current runtime's FontMetrics service (the toolkit's fixed estimate when it has none: half an em a
    // character, 1.2 em a line). A wrapped text is wrapped at its element's current width.
    Vector2 PreferredSize() const;
    // Characters (UTF-8 code points) of the longest line and the number of lines (0 for empty text),
    // no wrapping.
    static Vector2 MeasureLines(std::string_view text);
    // The widest line, ems, and the number of lines of `text` broken as the painter breaks it: at '\n'
    // and, when `wrapWidth` (ems) is above 0, to stay within it.
    static Vector2 MeasureLines(std::string_view text, float wrapWidth, const FontMetrics& metrics);
    // The metrics texts measure with: the current runtime's FontMetrics service, else the estimate.
    static const FontMetrics& CurrentMetrics();

    static constexpr float AdvancePerEm = FontMetrics::EstimateAdvance;
    static constexpr float LineHeightPerEm = FontMetrics::EstimateLineHeight;
};
} // namespace Engine
