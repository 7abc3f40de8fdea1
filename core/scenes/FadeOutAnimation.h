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
// The scene loader's custom uncover: a circle that shrinks from scale 50 to nothing. The canvas
// group's alpha stays 1 afterwards, with the circle shrunk away.
class FadeOutAnimation : public Engine::Component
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
