#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine
{
class Canvas;

// The rectangle of an interface element, beside its object's Transform. Anchors are fractions of the
// parent's rectangle; the element's size is the anchors' span plus sizeDelta, and its pivot sits at
// anchoredPosition from the anchor point (the point between the anchors given by the pivot). All
// lengths are canvas units. The Transform's local scale scales the element and its children about
// the pivot; the Transform's position and rotation are not used below a canvas. Children draw after
// (above) their parent, later siblings after earlier ones.
class RectTransform : public Component
{
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Fraction of the element's own size, (0, 0) bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    // Pivot position relative to the anchor point, canvas units.
    Vector2 anchoredPosition;
    // Size beyond the anchors' span, canvas units (the size itself when the anchors coincide).
    Vector2 sizeDelta{100.0f, 100.0f};

    // The rectangle these values give inside `parentRect` (canvas units).
    UiRect LocalRect(const UiRect& parentRect) const;
    // The element's layout rectangle, canvas units from the canvas's bottom-left corner.
    UiRect Rect() const;
    // The element as drawn and hit: screen pixels, scales included.
    UiRect ScreenRect() const;
    // Width and height, canvas units.
    Vector2 Size() const { return Rect().Size(); }
    // Where the pivot is drawn, screen pixels.
    Vector2 ScreenPivot() const;

    // Keeps the anchors and sets sizeDelta so that the size becomes `size` (canvas units).
    void SetSize(Vector2 size);
    // Moves anchoredPosition so that the pivot is drawn at `screen` pixels.
    void SetScreenPivot(Vector2 screen);
    // Collapses the anchors to `anchor` and the pivot to `newPivot`, keeping the drawn rectangle.
    void SetAnchorsKeepingRect(Vector2 anchor, Vector2 newPivot);

    // The root canvas above (or on) this element; null outside every canvas.
    Canvas* RootCanvas() const;
};
} // namespace Engine
