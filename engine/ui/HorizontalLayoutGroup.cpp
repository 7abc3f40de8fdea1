/*
 * Measures and places a single row of children whose sizes stay as they are. The base class aligns
 * the whole row using the measured size, while the arrangement step aligns each child within the
 * row's height, which is that of the tallest child.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace Engine
{
namespace
{
const auto registration = ComponentType<HorizontalLayoutGroup>("HorizontalLayoutGroup")
                              .Field<float>("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
                              .Field<float>("paddingRight", &HorizontalLayoutGroup::paddingRight)
                              .Field<float>("paddingTop", &HorizontalLayoutGroup::paddingTop)
                              .Field<float>("paddingBottom", &HorizontalLayoutGroup::paddingBottom)
                              .Field<Alignment>("childAlignment", &HorizontalLayoutGroup::childAlignment)
                              .Field("spacing", &HorizontalLayoutGroup::spacing);
}

Vector2 HorizontalLayoutGroup::ContentSize(const std::vector<Child>& children, Vector2) const
{
    // Without this return, size() - 1 would wrap around to a huge unsigned number.
    if (children.empty()) return {0.0f, 0.0f};
    float width = spacing * static_cast<float>(children.size() - 1);
    float height = 0.0f;
    for (const Child& c : children)
    {
        width += c.size.x;
        height = std::max(height, c.size.y);
    }
    return {width, height};
}

void HorizontalLayoutGroup::Arrange(const std::vector<Child>& children, Vector2 innerSize,
                                    std::vector<UiRect>& out) const
{
    out.clear();
    const float rowHeight = ContentSize(children, innerSize).y;
    // The share of a child's spare height that goes above it, as y runs down here: a child 30 high
    // in a row of 50 with fraction 0.5 starts at 10.
    const float below = 1.0f - AlignmentFraction(childAlignment).y;
    float x = 0.0f;
    for (const Child& c : children)
    {
        out.push_back({x, (rowHeight - c.size.y) * below, c.size.x, c.size.y});
        // Negative spacing can pull the next child back over this one.
        x += c.size.x + spacing;
    }
}

std::uint64_t HorizontalLayoutGroup::SettingsHash(std::uint64_t h) const
{
    return Mix(h, spacing);
}
} // namespace Engine
