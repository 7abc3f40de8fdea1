#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class FontMetrics;

// One drawn line of a text: a byte range of the UTF-8 string and its width in ems.
struct TextLine
{
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    float width = 0.0f;
};

// The one line breaker of the interface, used by the layout's measure and by the painter alike so the
// two agree. Lines break at '\n'; when `wrapWidth` (ems) is above 0 they also break so that none is
// wider: at the last space that fits (the space is dropped), or between characters for a word that
// is wider than the whole width on its own. Every line holds at least one character, so a box too
// narrow for one still shows the text, a character a line. `out` is cleared and reused (no
// allocation once it has grown to the text's line count). Empty text has no lines.
void BreakTextLines(std::string_view text, float wrapWidth, const FontMetrics& metrics,
                    std::vector<TextLine>& out);

// Width of a byte range of one line (no '\n' in it), ems, kerning included.
float MeasureTextRun(std::string_view run, const FontMetrics& metrics);

// The code point starting at `at` (advanced past it). A malformed byte reads as U+FFFD, one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at);
} // namespace Engine
