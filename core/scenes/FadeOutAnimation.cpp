/*
 * Registers the uncover component and runs the shared circle tween from scale 50 down to 0.
 */
#include "core/scenes/FadeOutAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
namespace
{
const auto registration = Engine::ComponentType<FadeOutAnimation>("FadeOutAnimation")
                              .Field("duration", &FadeOutAnimation::duration)
                              .Field("canvasGroup", &FadeOutAnimation::canvasGroup)
                              .Field("circle", &FadeOutAnimation::circle);
} // namespace

Engine::TweenHandle FadeOutAnimation::Animate()
{
    // Starts at the scale where FadeInAnimation ends, so a circle shared by both does not jump
    // between cover and uncover.
    return Play(50.0f, 0.0f, "FadeOutAnimation: no circle is set; the screen uncovers at once");
}
} // namespace Loomwork::Modules::SceneLoaderSystem
