#pragma once

#include "engine/math/Color.h"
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
// and Text below the enabled root canvases, with its final screen rectangle and colour. Pointers are
// valid until the end of the frame.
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
    };

    // Rebuilds the list; the storage is reused.
    void Build(const EventSystem& events);
    const std::vector<Item>& Items() const { return _items; }

private:
    std::vector<Item> _items;
    std::vector<Canvas*> _canvases;
};
} // namespace Engine
