#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"
#include "ui/animation/BaseAnimationItem.h"
#include "ui/animation/IAnimate.h"

#include <vector>

namespace Loomwork::Modules::AnimationSystem
{
// Plays a list of animation items together: one real-time sequence joining every item's tween at its
// start, so all items begin at once and each keeps its own delay; the sequence completes with the
// longest. Without items it returns an empty sequence, which completes at its first update. Freed
// items are skipped.
class AnimationItemGroup : public Engine::Component, public IAnimate
{
public:
    // Play Animate whenever the group is enabled.
    bool playAtStart = true;
    // The items played, in this order.
    std::vector<Engine::Ref<BaseAnimationItem>> items;

    Engine::TweenHandle Animate() override { return Play(true); }
    Engine::TweenHandle AnimateReverse() override { return Play(false); }

protected:
    void OnEnable() override;

private:
    Engine::TweenSequence Play(bool forwards);
};
} // namespace Loomwork::Modules::AnimationSystem
