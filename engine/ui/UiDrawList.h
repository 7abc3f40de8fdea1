#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace Engine
{
class Canvas;
class EventSystem;
class Graphic;
class Image;
class Text;

// What a drawer paints this frame, in painting order (bottom first): every active-and-enabled Image
// and Text below the enabled root canvases, with its final screen rectangle, colour, scale and the
// rectangle its RectMasks clip it to. Pointers are valid until the end of the frame.
class UiDrawList
{
public:
    struct Item
    {
        // Exactly one of image and text is set.
        const Image* image = nullptr;
        const Text* text = nullptr;
        // Screen pixels, origin bottom-left, scales included.
        UiRect rect;
        // Graphic colour x tint, alpha times the canvas groups above.
        Color color;
        // What the graphic's own colour was multiplied by to make `color` (its tint, the alpha also by
        // the canvas groups): a drawer fades an image's outline and shadow with it.
        Color multiplier;
        // Screen pixels per canvas unit (the canvas scale factor times the local scales above).
        Vector2 scale{1.0f, 1.0f};
        // When `clipped`, nothing of the item shows outside `clip` (screen pixels): the intersection of
        // the rectangles of the enabled RectMasks on it and above it. It may be empty.
        bool clipped = false;
        UiRect clip;
    };

    // Rebuilds the list; the storage is reused.
    void Build(const EventSystem& events);
    const std::vector<Item>& Items() const { return _items; }

private:
    std::vector<Item> _items;
    std::vector<Canvas*> _canvases;
};
} // namespace Engine
