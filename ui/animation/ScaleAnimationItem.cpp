/*
 * Scales an element between two local scales. Both directions end in Play, which kills what runs
 * on the Transform, checks the target, then builds the tween towards the end scale and has Shape
 * set the start. With no target it returns an empty handle.
 */
#include "ui/animation/ScaleAnimationItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<ScaleAnimationItem>("ScaleAnimationItem")
                              .Field("target", &ScaleAnimationItem::target)
                              .Field("duration", &ScaleAnimationItem::duration)
                              .Field("delay", &ScaleAnimationItem::delay)
                              .Field("ease", &ScaleAnimationItem::ease)
                              .Field("playAtStart", &ScaleAnimationItem::playAtStart)
                              .Field("from", &ScaleAnimationItem::from)
                              .Field("to", &ScaleAnimationItem::to);
} // namespace

void ScaleAnimationItem::ClearAnimation()
{
    // A missing target is passed over silently here; in Play the warning comes from RequireTarget,
    // so it is logged once per call.
    if (Engine::RectTransform* rect = target.Get()) Engine::Tweens::Kill(&rect->GetTransform());
}

Engine::TweenHandle ScaleAnimationItem::Animate()
{
    return Play(from, to);
}

Engine::TweenHandle ScaleAnimationItem::AnimateReverse()
{
    return Play(to, from);
}

Engine::TweenHandle ScaleAnimationItem::Play(const Engine::Vector3& start, const Engine::Vector3& end)
{
    // Killing first leaves the new tween as the only one on this Transform.
    ClearAnimation();
    Engine::RectTransform* rect = RequireTarget("ScaleAnimationItem");
    if (!rect) return {};
    return Shape(Engine::Tweens::Scale(rect->GetTransform(), end, duration), start);
}
} // namespace Loomwork::Modules::AnimationSystem
