/*
 * Makes the canvas group opaque and starts one uniform scale tween on the circle, which the
 * derived fades run in opposite directions.
 */
#include "core/scenes/CircleFadeAnimation.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Loomwork::Modules::SceneLoaderSystem
{
Engine::TweenHandle CircleFadeAnimation::Play(float fromScale, float toScale, const char* missingCircle)
{
    // Comes before the circle check, so the alpha becomes 1 even when no circle is set.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    Engine::Transform* target = circle.Get();
    if (!target)
    {
        Engine::Log::Warning(missingCircle);
        return {};
    }
    return Engine::Tweens::Scale(*target, Engine::Vector3(toScale, toScale, toScale), duration)
        .SetFrom(Engine::Vector3(fromScale, fromScale, fromScale))
        .SetUnscaled(true);
}
} // namespace Loomwork::Modules::SceneLoaderSystem
