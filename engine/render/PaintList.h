#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
// Flat 2D things to paint over the 3D scene, in painting order (bottom first): rectangles, ellipses and
// text, in game pixels with the origin at the bottom-left. Texts are views into the labels' own
// strings: valid until the labels change, so paint within the frame the list was filled in.
class PaintList
{
public:
    struct Item
    {
        enum class Kind : std::uint8_t
        {
            Rect,
            Ellipse,
            Text
        };
        Kind kind = Kind::Rect;
        // The shape's bounds; for text the box it is aligned in (a zero-size box is an anchor point the
        // text is placed around by its alignment).
        UiRect rect;
        Color color;
        std::string_view text;
        // Height of one em, game pixels.
        float fontPixels = 0.0f;
        Alignment alignment = Alignment::MiddleCenter;
    };

    void Clear() { _items.clear(); }
    // An image: a filled rectangle of the colour, an ellipse when the sprite's name says it is round.
    void AddImage(std::string_view spriteName, const UiRect& rect, const Color& color);
    void AddText(std::string_view text, const UiRect& rect, const Color& color, float fontPixels,
                 Alignment alignment);
    // Appends `count` items of `other` from `first` on.
    void Append(const PaintList& other, std::size_t first, std::size_t count);
    const std::vector<Item>& Items() const { return _items; }
    std::size_t Size() const { return _items.size(); }

    // Whether a sprite name reads as a round sprite ("circle", "round", "dot" or "disc" in any case).
    static bool IsRoundSprite(std::string_view spriteName);

private:
    std::vector<Item> _items;
};
} // namespace Engine
