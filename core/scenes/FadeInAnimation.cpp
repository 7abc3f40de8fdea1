/*
 * Registers the cover component and runs the shared circle tween from scale 0 up to 50.
 */
#include "core/scenes/FadeInAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
namespace
{
// The fields are inherited, and CircleFadeAnimation.cpp registers none of them, so they are listed
// here for this type.
const auto registration = Engine::ComponentType<FadeInAnimation>("FadeInAnimation")
                              .Field("duration", &FadeInAnimation::duration)
                              .Field("canvasGroup", &FadeInAnimation::canvasGroup)
                              .Field("circle", &FadeInAnimation::circle);
} // namespace

Engine::TweenHandle FadeInAnimation::Animate()
{
    return Play(0.0f, 50.0f, "FadeInAnimation: no circle is set; the cover shows at once");
}
} // namespace Loomwork::Modules::SceneLoaderSystem
