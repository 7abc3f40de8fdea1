#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"
#include "engine/ui/RectTransform.h"
#include "ui/animation/IAnimate.h"

namespace Loomwork::Modules::AnimationSystem
{
// An animation item: tweens one property of one interface element between a from and a to value,
// forwards (Animate) or backwards (AnimateReverse). Every call first kills the running tweens of the
// item's kill target, so tweens of one item never overlap, and two items on the same target replace
// each other's tweens. The property jumps to the start value at once, even while the delay runs;
// every tween runs on real time, so items animate while the game is paused.
//
// The move, rotate and scale items share one kill target: the Transform of `target`, so that, as for
// any element, killing the tweens of its Transform stops all three kinds.
class BaseAnimationItem : public Engine::Component, public IAnimate
{
public:
    // The element the move, rotate and scale items animate.
    Engine::Ref<Engine::RectTransform> target;
    // Seconds of the tween (real time).
    float duration = 0.5f;
    // Seconds before the tween starts (real time).
    float delay = 0.0f;
    Engine::Ease ease = Engine::Ease::InOutSine;
    // Play Animate whenever the item is enabled.
    bool playAtStart = true;

    // Kills the item's running tweens without completing them; the property stays where they left it.
    virtual void ClearAnimation() = 0;

protected:
    // Plays Animate when playAtStart is set (the tween is not kept).
    void OnEnable() override;

    // Gives a fresh tween the item's shape: starts at `start` at once, then delay, ease, real time.
    Engine::TweenHandle Shape(const Engine::TweenHandle& tween, const Engine::TweenValue& start) const;
    // The target, or null with a warning naming the item (a scene set-up fault).
    Engine::RectTransform* RequireTarget(const char* itemType) const;
};
} // namespace Loomwork::Modules::AnimationSystem
