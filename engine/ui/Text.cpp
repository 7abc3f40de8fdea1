/*
 * Measures labels for the layout. PreferredSize turns the element's width into ems, has the shared
 * line breaker split the text, and scales the result back to canvas units by the font size.
 * Measuring in ems keeps the breaker independent of the font size.
 */
#include "engine/ui/Text.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLines.h"

#include <algorithm>
#include <vector>

namespace Engine
{
namespace
{
const auto registration = ComponentType<Text>("Text")
                              .Field("text", &Text::text)
                              .Field("fontSize", &Text::fontSize)
                              .Field<Color>("color", &Text::color)
                              .Field("alignment", &Text::alignment)
                              .Field("wrap", &Text::wrap)
                              .Field<bool>("raycastTarget", &Text::raycastTarget);
}

Vector2 Text::MeasureLines(std::string_view s)
{
    if (s.empty()) return {0.0f, 0.0f};
    int longest = 0;
    int current = 0;
    // Counts the line in progress, so "ab\n" has two lines, the second empty.
    int lines = 1;
    for (const char ch : s)
    {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\n')
        {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        }
        else if ((byte & 0xC0u) != 0x80u) // continuation bytes belong to the previous character
        {
            ++current;
        }
    }
    // The last line has no '\n' to close it; "ab\ncde" gives 3 characters and 2 lines.
    longest = std::max(longest, current);
    return {static_cast<float>(longest), static_cast<float>(lines)};
}

Vector2 Text::MeasureLines(std::string_view s, float wrapWidth, const FontMetrics& metrics)
{
    // Layout runs outside the frame's hot path, but a label measured every pass should not allocate.
    static std::vector<TextLine> lines;
    // The buffer is shared by all calls, and BreakTextLines clears it before filling it.
    BreakTextLines(s, wrapWidth, metrics, lines);
    float widest = 0.0f;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width);
    return {widest, static_cast<float>(lines.size())};
}

const FontMetrics& Text::CurrentMetrics()
{
    if (Runtime::HasCurrent())
        if (const FontMetrics* m = Runtime::Current().TryService<FontMetrics>()) return *m;
    return FontMetrics::Estimate();
}

Vector2 Text::PreferredSize() const
{
    // A negative font size counts as 0 and needs no space, which also keeps the division by `em`
    // below valid.
    const float em = static_cast<float>(std::max(fontSize, 0));
    if (!(em > 0.0f)) return {0.0f, 0.0f};
    float wrapWidth = 0.0f;
    // Without a RectTransform the width stays 0, which the breaker takes as no wrapping.
    if (wrap)
        if (const RectTransform* rect = Owner().GetComponent<RectTransform>())
            // A zero width still wraps: a character a line.
            wrapWidth = std::max(rect->Rect().width / em, 1e-6f);
    const FontMetrics& metrics = CurrentMetrics();
    const Vector2 m = MeasureLines(text, wrapWidth, metrics);
    // With the estimate, "abcd" at size 32 is 4 x 0.5 x 32 = 64 wide and 1 x 32 x 1.2 = 38.4 high.
    return {m.x * em, m.y * em * metrics.LineHeight()};
}
} // namespace Engine
