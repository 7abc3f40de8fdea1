#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
// Clips its element and everything below it to the element's rectangle, as drawn on screen: nothing
// of the subtree is painted outside it, and the pointer cannot hit the subtree there. Masks inside
// masks clip to the intersection. A disabled mask clips nothing.
class RectMask : public Component
{
};
} // namespace Engine
