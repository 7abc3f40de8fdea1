/*
 * Multiplies colour by tint channel by channel and asks for the canvas groups' alpha on every
 * call, storing no result.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine
{
Color Graphic::DrawColor() const
{
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b,
            color.a * _tint.a * CanvasGroup::EffectiveAlpha(Owner())};
}
} // namespace Engine
