#include "core/scenes/FadeOutAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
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
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    Engine::Transform* target = circle.Get();
    if (!target)
    {
        Engine::Log::Warning("FadeOutAnimation: no circle is set; the screen uncovers at once");
        return {};
    }
    return Engine::Tweens::Scale(*target, Engine::Vector3(0.0f, 0.0f, 0.0f), duration)
        .SetFrom(Engine::Vector3(50.0f, 50.0f, 50.0f))
        .SetUpdate(true);
}
} // namespace Loomwork::Modules::SceneLoaderSystem
