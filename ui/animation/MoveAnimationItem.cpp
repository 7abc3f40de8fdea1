/*
 * Moves an element between two anchored positions. Animate and AnimateReverse differ only in the
 * order in which they hand the two positions to Play. Play clears the old tweens, checks the
 * target and returns the new tween, or an empty handle when there is no target.
 */
#include "ui/animation/MoveAnimationItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<MoveAnimationItem>("MoveAnimationItem")
                              .Field("target", &MoveAnimationItem::target)
                              .Field("duration", &MoveAnimationItem::duration)
                              .Field("delay", &MoveAnimationItem::delay)
                              .Field("ease", &MoveAnimationItem::ease)
                              .Field("playAtStart", &MoveAnimationItem::playAtStart)
                              .Field("from", &MoveAnimationItem::from)
                              .Field("to", &MoveAnimationItem::to);
} // namespace

void MoveAnimationItem::ClearAnimation()
{
    if (Engine::RectTransform* rect = target.Get()) Engine::Tweens::Kill(&rect->GetTransform());
}

Engine::TweenHandle MoveAnimationItem::Animate()
{
    return Play(from, to);
}

Engine::TweenHandle MoveAnimationItem::AnimateReverse()
{
    return Play(to, from);
}

Engine::TweenHandle MoveAnimationItem::Play(const Engine::Vector3& start, const Engine::Vector3& end)
{
    ClearAnimation();
    Engine::RectTransform* rect = RequireTarget("MoveAnimationItem");
    if (!rect) return {};
    // ClearAnimation kills by Transform, so the tween is filed under the Transform here; filed
    // under anything else, it would outlive the kill and run against the next one.
    return Shape(Engine::UiTweens::AnchorPos3DTo(*rect, end, duration).SetTarget(&rect->GetTransform()),
                 start);
}
} // namespace Loomwork::Modules::AnimationSystem
