#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class UiDrawList;

// Flat 2D things to paint over the 3D scene, in painting order (bottom first): rectangles, ellipses and
// text, in game pixels with the origin at the bottom-left. Texts and image names are views into the
// components' own strings: valid until they change, so paint within the frame the list was filled in.
// The style fields (image, corners, border, shadow, nine-slice, wrap, clip) are drawn by the GL
// interface painter; the SDL painter draws the plain shapes and texts and ignores them.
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
        // Texts: lines also break to stay within the box's width.
        bool wrap = false;

        // Shapes: the sprite to draw, found by name (empty, or not found: the plain shape).
        std::string_view image;
        // Game pixels: corner radius, outline width (inside the edge), shadow offset (y up) and blur.
        float cornerRadius = 0.0f;
        float borderWidth = 0.0f;
        Color borderColor;
        Vector2 shadowOffset;
        Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
        float shadowBlur = 0.0f;
        // Nine-slice borders in sprite pixels (left and bottom, right and top; zero: no slicing) and
        // the game pixels a sprite pixel covers.
        Vector2 sliceMin;
        Vector2 sliceMax;
        float slicePixels = 1.0f;

        // When set, nothing of the item is painted outside `clip` (game pixels).
        bool clipped = false;
        UiRect clip;
    };

    void Clear() { _items.clear(); }
    // An image: a filled rectangle of the colour, an ellipse when the sprite's name says it is round.
    void AddImage(std::string_view spriteName, const UiRect& rect, const Color& color);
    void AddText(std::string_view text, const UiRect& rect, const Color& color, float fontPixels,
                 Alignment alignment);
    // An item as it is (the caller sets the fields; nothing is checked or dropped).
    void Add(const Item& item) { _items.push_back(item); }
    // Every image and text of the interface's draw list, with its style, wrap and mask clip; sizes
    // given in canvas units become game pixels by the element's scale.
    void AddInterface(const UiDrawList& ui);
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
