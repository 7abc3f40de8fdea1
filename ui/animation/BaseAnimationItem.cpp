/*
 * Holds the steps the animation items share: playing on enable, putting the settings on a fresh
 * tween and checking that a target is there.
 */
#include "ui/animation/BaseAnimationItem.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace Loomwork::Modules::AnimationSystem
{
void BaseAnimationItem::OnEnable()
{
    if (playAtStart) Animate();
}

Engine::TweenHandle BaseAnimationItem::Shape(const Engine::TweenHandle& tween,
                                             const Engine::TweenValue& start) const
{
    return tween.SetFrom(start).SetDelay(delay).SetEase(ease).SetUnscaled(true);
}

Engine::RectTransform* BaseAnimationItem::RequireTarget(const char* itemType) const
{
    Engine::RectTransform* rect = target.Get();
    // The caller gets null along with the warning and has to return before it uses the element.
    if (!rect)
        Engine::Log::Warning(std::string(itemType) + " on '" + Owner().Name() +
                             "' has no target; nothing animates");
    return rect;
}
} // namespace Loomwork::Modules::AnimationSystem
