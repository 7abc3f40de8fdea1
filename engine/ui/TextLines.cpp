#include "engine/ui/TextLines.h"

#include "engine/ui/FontMetrics.h"

namespace Engine
{
namespace
{
// Layout and painter reach the same width in ems by different roads (canvas units over the em in
// canvas units, pixels over pixels); a hair of slack keeps rounding from breaking one and not the other.
constexpr float Slack = 1e-4f;

void BreakParagraph(std::string_view text, std::size_t first, std::size_t last, float wrapWidth,
                    const FontMetrics& metrics, std::vector<TextLine>& out)
{
    std::size_t lineStart = first;
    float width = 0.0f;
    char32_t previous = 0;
    // Where the last run of spaces on the line starts, and the line's width before it.
    std::size_t spaceAt = std::string_view::npos;
    float widthBeforeSpace = 0.0f;
    for (std::size_t at = first; at < last;)
    {
        const std::size_t here = at;
        const char32_t cp = NextCodePoint(text, at);
        const float step = metrics.Kerning(previous, cp) + metrics.Advance(cp);
        // Spaces may hang past the edge; only a visible character breaks the line.
        const bool overflows =
            wrapWidth > 0.0f && cp != U' ' && here > lineStart && width + step > wrapWidth + Slack;
        if (overflows)
        {
            if (spaceAt != std::string_view::npos && spaceAt > lineStart)
            {
                out.push_back({static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(spaceAt),
                               widthBeforeSpace});
                lineStart = spaceAt;
                while (lineStart < last && text[lineStart] == ' ')
                    ++lineStart;
            }
            else
            {
                out.push_back(
                    {static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(here), width});
                lineStart = here;
            }
            // The words after the break are placed again on the new line.
            at = lineStart;
            width = 0.0f;
            previous = 0;
            spaceAt = std::string_view::npos;
            continue;
        }
        if (cp == U' ' && previous != U' ')
        {
            spaceAt = here;
            widthBeforeSpace = width;
        }
        width += step;
        previous = cp;
    }
    out.push_back({static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(last), width});
}
} // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80u)
    {
        ++at;
        return lead;
    }
    if ((lead & 0xE0u) == 0xC0u)
    {
        extra = 1;
        cp = lead & 0x1Fu;
    }
    else if ((lead & 0xF0u) == 0xE0u)
    {
        extra = 2;
        cp = lead & 0x0Fu;
    }
    else if ((lead & 0xF8u) == 0xF0u)
    {
        extra = 3;
        cp = lead & 0x07u;
    }
    else
    {
        ++at;
        return 0xFFFD;
    }
    if (text.size() - at <= static_cast<std::size_t>(extra))
    {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0u) != 0x80u)
        {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

float MeasureTextRun(std::string_view run, const FontMetrics& metrics)
{
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < run.size();)
    {
        const char32_t cp = NextCodePoint(run, at);
        width += metrics.Kerning(previous, cp) + metrics.Advance(cp);
        previous = cp;
    }
    return width;
}

void BreakTextLines(std::string_view text, float wrapWidth, const FontMetrics& metrics,
                    std::vector<TextLine>& out)
{
    out.clear();
    if (text.empty()) return;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find('\n', start);
        const std::size_t last = end == std::string_view::npos ? text.size() : end;
        BreakParagraph(text, start, last, wrapWidth, metrics, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}
} // namespace Engine
