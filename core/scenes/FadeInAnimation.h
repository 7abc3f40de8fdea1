#pragma once

#include "core/scenes/CircleFadeAnimation.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
// The scene loader's custom cover: a circle that grows from nothing to scale 50 over the screen.
class FadeInAnimation : public CircleFadeAnimation
{
public:
    // Starts the tween and returns it; a default handle (with a warning) when the circle is missing.
    Engine::TweenHandle Animate();
};
} // namespace Loomwork::Modules::SceneLoaderSystem
