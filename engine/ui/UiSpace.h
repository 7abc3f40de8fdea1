#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UiRect.h"

namespace Engine
{
class SceneObject;
class RectTransform;
class Canvas;

// Where an interface element lies: its layout rectangle in canvas units and the map from canvas
// units to screen pixels (a scale and an offset: the canvas scale factor times the local scales of
// the element and its parents, each about its pivot). Rotations play no part in interface layout.
struct UiSpace
{
    // Layout rectangle, canvas units (before any scale).
    UiRect rect;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;
    // Set below a root canvas; outside one the space is the screen itself, one unit a pixel.
    bool insideCanvas = false;

    constexpr Vector2 ToScreen(Vector2 p) const
    {
        return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    Vector2 FromScreen(Vector2 screen) const;
    // The layout rectangle as drawn, in screen pixels.
    UiRect ScreenRect() const { return UiRect::FromCorners(ToScreen(rect.Min()), ToScreen(rect.Max())); }

    // The whole screen, one unit a pixel: the space of objects outside every canvas.
    static UiSpace Screen();
    // The space a root canvas gives its children: the screen divided by the scale factor.
    static UiSpace OfRootCanvas(const Canvas& canvas);
    // The space of an element placed in `parent` by `rect` (its local scale applies about its pivot).
    static UiSpace OfChild(const UiSpace& parent, const RectTransform& rect);
    // The space of any object, computed up its parent chain: a root canvas (one with no canvas above
    // it) starts a space; an object with a RectTransform is placed by it; others pass the parent's on.
    static UiSpace Of(const SceneObject& object);
};
} // namespace Engine
