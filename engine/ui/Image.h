#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
// A sprite drawn over its element's rectangle, tinted by its colour. An empty sprite name draws a
// plain rectangle of the colour. A drawer resolves the name to an image file (see docs/rendering.md);
// one it cannot find draws as a plain rectangle, or an ellipse for a round name. The style fields are
// in canvas units and scale with the element.
class Image : public Graphic
{
public:
    std::string spriteName;
    // Rounds the corners, canvas units; clamped to half the shorter side (which makes a pill or a circle).
    float cornerRadius = 0.0f;
    // An outline drawn inside the edge, canvas units (0: none), in its own colour (tinted alike).
    float borderWidth = 0.0f;
    Color borderColor = Color::Black();
    // A soft copy of the shape behind it, moved by the offset (canvas units, y up) and blurred over
    // `shadowBlur` canvas units; a transparent colour (the default) draws none.
    Vector2 shadowOffset;
    Color shadowColor = Color::Clear();
    float shadowBlur = 0.0f;
    // Nine-slice borders of the sprite, sprite pixels: left and bottom, right and top. The corners keep
    // their size (one canvas unit a sprite pixel), the edges stretch along, the middle both ways.
    // Zero: the sprite stretches over the whole rectangle.
    Vector2 sliceMin;
    Vector2 sliceMax;

    // Sizes the element to the sprite's size from the runtime's SpriteSizes table, one canvas unit
    // a sprite pixel. Refused (warning, false) when the sprite is unknown or there is no rectangle.
    bool SetNativeSize();
    // Some nine-slice border is set.
    bool IsSliced() const { return sliceMin.x > 0 || sliceMin.y > 0 || sliceMax.x > 0 || sliceMax.y > 0; }
};
} // namespace Engine
