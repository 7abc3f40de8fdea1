/*
 * Fades a canvas group between two alpha values. OnCreate settles which group is used, so that
 * later calls find one. Both directions go through Play, which kills the group's running tweens,
 * builds a new one towards the end alpha and passes it to Shape for its start, delay and ease.
 */
#include "ui/animation/FadeAnimationItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<FadeAnimationItem>("FadeAnimationItem")
                              .Field("target", &FadeAnimationItem::target)
                              .Field("duration", &FadeAnimationItem::duration)
                              .Field("delay", &FadeAnimationItem::delay)
                              .Field("ease", &FadeAnimationItem::ease)
                              .Field("playAtStart", &FadeAnimationItem::playAtStart)
                              .Field("canvasGroup", &FadeAnimationItem::canvasGroup)
                              .Field("from", &FadeAnimationItem::from)
                              .Field("to", &FadeAnimationItem::to);
} // namespace

void FadeAnimationItem::OnCreate()
{
    // A group assigned beforehand is kept, even when it sits on another object.
    if (canvasGroup) return;
    Engine::CanvasGroup* own = Owner().GetComponent<Engine::CanvasGroup>();
    canvasGroup = own ? own : &Owner().AddComponent<Engine::CanvasGroup>();
}

void FadeAnimationItem::ClearAnimation()
{
    // Kills by group rather than by item, so a fade that another item started on the same group
    // stops too.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) Engine::Tweens::Kill(group);
}

Engine::TweenHandle FadeAnimationItem::Animate()
{
    return Play(from, to);
}

Engine::TweenHandle FadeAnimationItem::AnimateReverse()
{
    return Play(to, from);
}

Engine::TweenHandle FadeAnimationItem::Play(float start, float end)
{
    // Has to come before the new tween is made, which has the same kill target and would otherwise
    // be killed with the old ones.
    ClearAnimation();
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group)
    {
        Engine::Log::Warning("FadeAnimationItem on '" + Owner().Name() +
                             "' has no canvas group; nothing fades");
        return {};
    }
    return Shape(Engine::UiTweens::Fade(*group, end, duration), start);
}
} // namespace Loomwork::Modules::AnimationSystem
