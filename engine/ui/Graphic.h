#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine
{
// Something an interface drawer paints in its element's rectangle: an image or a text label.
class Graphic : public Component
{
public:
    Color color = Color::White();
    // The pointer can hit the element through this graphic.
    bool raycastTarget = true;

    // Multiplied into color when drawn; set by a control's colour transition (white: none).
    Color Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    // color x tint, with the alpha also multiplied by the canvas groups above.
    Color DrawColor() const;

private:
    Color _tint = Color::White();
};
} // namespace Engine
