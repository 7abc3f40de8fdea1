#pragma once

#include "core/scenes/CircleFadeAnimation.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
// The scene loader's custom uncover: a circle that shrinks from scale 50 to nothing. The canvas
// group's alpha stays 1 afterwards, with the circle shrunk away.
class FadeOutAnimation : public CircleFadeAnimation
{
public:
    // Starts the tween and returns it; a default handle (with a warning) when the circle is missing.
    Engine::TweenHandle Animate();
};
} // namespace Loomwork::Modules::SceneLoaderSystem
