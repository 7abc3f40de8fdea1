#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
// A sprite drawn over its element's rectangle, tinted by its colour. An empty sprite name draws a
// plain rectangle of the colour.
class Image : public Graphic
{
public:
    std::string spriteName;

    // Sizes the element to the sprite's size from the runtime's SpriteSizes table, one canvas unit
    // a sprite pixel. Refused (warning, false) when the sprite is unknown or there is no rectangle.
    bool SetNativeSize();
};
} // namespace Engine
