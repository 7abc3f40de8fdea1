#include "engine/ui/Text.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace Engine
{
namespace
{
const auto registration = ComponentType<Text>("Text")
                              .Field("text", &Text::text)
                              .Field("fontSize", &Text::fontSize)
                              .Field<Color>("color", &Text::color)
                              .Field("alignment", &Text::alignment)
                              .Field<bool>("raycastTarget", &Text::raycastTarget);
}

Vector2 Text::MeasureLines(std::string_view s)
{
    if (s.empty()) return {0.0f, 0.0f};
    int longest = 0;
    int current = 0;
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
    longest = std::max(longest, current);
    return {static_cast<float>(longest), static_cast<float>(lines)};
}

Vector2 Text::PreferredSize() const
{
    const Vector2 m = MeasureLines(text);
    const float em = static_cast<float>(std::max(fontSize, 0));
    return {m.x * em * AdvancePerEm, m.y * em * LineHeightPerEm};
}
} // namespace Engine
