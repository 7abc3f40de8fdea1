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
// The scene loader's custom cover: a circle that grows from nothing to scale 50 over the screen.
class FadeInAnimation : public Engine::Component
{
public:
    // Seconds of the circle tween (unscaled time).
    float duration = 0.5f;
    // Shows the circle; its alpha is set to 1 when the animation starts.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // The circle whose local scale is tweened.
    Engine::Ref<Engine::Transform> circle;

    // Starts the tween and returns it; a default handle (with a warning) when the circle is missing.
    Engine::TweenHandle Animate();
};
} // namespace Loomwork::Modules::SceneLoaderSystem
