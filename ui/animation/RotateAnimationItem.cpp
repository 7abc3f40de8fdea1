/*
 * Turns an element between two sets of Euler angles. The two public directions pass their angles
 * to Play in opposite order, and Play clears, checks the target, then builds and shapes the tween.
 * With no target it returns an empty handle.
 */
#include "ui/animation/RotateAnimationItem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<RotateAnimationItem>("RotateAnimationItem")
                              .Field("target", &RotateAnimationItem::target)
                              .Field("duration", &RotateAnimationItem::duration)
                              .Field("delay", &RotateAnimationItem::delay)
                              .Field("ease", &RotateAnimationItem::ease)
                              .Field("playAtStart", &RotateAnimationItem::playAtStart)
                              .Field("from", &RotateAnimationItem::from)
                              .Field("to", &RotateAnimationItem::to);
} // namespace

void RotateAnimationItem::ClearAnimation()
{
    if (Engine::RectTransform* rect = target.Get()) Engine::Tweens::Kill(&rect->GetTransform());
}

Engine::TweenHandle RotateAnimationItem::Animate()
{
    return Play(from, to);
}

Engine::TweenHandle RotateAnimationItem::AnimateReverse()
{
    // Swapped ends: with from z 0 and to z 90, the element jumps to 90 and turns back to 0.
    return Play(to, from);
}

Engine::TweenHandle RotateAnimationItem::Play(const Engine::Vector3& start, const Engine::Vector3& end)
{
    // Also stops a move or scale item running on this element, since they share the Transform as
    // kill target.
    ClearAnimation();
    Engine::RectTransform* rect = RequireTarget("RotateAnimationItem");
    if (!rect) return {};
    return Shape(Engine::Tweens::Rotate(rect->GetTransform(), end, duration), start);
}
} // namespace Loomwork::Modules::AnimationSystem
