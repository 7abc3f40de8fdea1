#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Loomwork::Core
{
// Marks a scene object for the editor tooling, with a picture and a caption. Nothing at run time
// reads either value.
class CustomOpenInLoomwork : public Engine::Component
{
public:
    // Sprite name of the picture.
    std::string sprite;
    // Caption shown by the tooling.
    std::string text = "Custom";

    const std::string& Sprite() const { return sprite; }
    const std::string& Text() const { return text; }
};
} // namespace Loomwork::Core
