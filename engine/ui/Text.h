#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
// A text label of the interface, drawn inside its element's rectangle. Lines break at '\n' only.
class Text : public Graphic
{
public:
    // UTF-8.
    std::string text;
    // Height of one em, canvas units.
    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;

    Text() { color = Color(0.2f, 0.2f, 0.2f, 1.0f); }

    // The size the text needs, canvas units, estimated with the toolkit's fixed metrics: every
    // character advances by half an em and a line is 1.2 em high. A drawer with real fonts may
    // measure differently; layouts that size to text use this estimate.
    Vector2 PreferredSize() const;
    // Characters (UTF-8 code points) of the longest line and the number of lines (0 for empty text).
    static Vector2 MeasureLines(std::string_view text);

    static constexpr float AdvancePerEm = 0.5f;
    static constexpr float LineHeightPerEm = 1.2f;
};
} // namespace Engine
