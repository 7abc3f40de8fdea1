#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine
{
class CanvasGroup;
class TweenHandle;
class Transform;
} // namespace Engine

namespace Loomwork::Modules::SceneLoaderSystem
{
// What the scene loader's two custom fades share: a circle scaled between nothing and 50 over the
// screen, on unscaled time, with the default ease.
class CircleFadeAnimation : public Engine::Component
{
public:
    // Seconds of the circle tween (unscaled time).
    float duration = 0.5f;
    // Shows the circle; its alpha is set to 1 when the animation starts.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // The circle whose local scale is tweened.
    Engine::Ref<Engine::Transform> circle;

protected:
    // Starts the scale tween from `fromScale` (applied at once) to `toScale`; a default handle, with
    // `missingCircle` as a warning, when no circle is set.
    Engine::TweenHandle Play(float fromScale, float toScale, const char* missingCircle);
};
} // namespace Loomwork::Modules::SceneLoaderSystem
