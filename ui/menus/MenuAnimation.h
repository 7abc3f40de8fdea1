#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"
#include "ui/animation/BaseAnimationItem.h"

#include <vector>

namespace Loomwork::UI::MenuSystem
{
// The tweens a menu plays when it opens and closes, beside its Menu. Each play kills the sequence
// built last time (without completing it) and builds a real-time sequence joining, at its start,
// every item's Animate (opening) or AnimateReverse (closing): the items run in parallel and the
// sequence completes with the longest. Freed items are skipped.
class MenuAnimation : public Engine::Component
{
public:
    // Played forwards when the menu opens; may be empty.
    std::vector<Engine::Ref<Modules::AnimationSystem::BaseAnimationItem>> openAnimation;
    // Played backwards when the menu closes; may be empty.
    std::vector<Engine::Ref<Modules::AnimationSystem::BaseAnimationItem>> closeAnimation;

    // The open list (open true) or the close list is not empty.
    bool HasAnimation(bool open) const { return !(open ? openAnimation : closeAnimation).empty(); }
    // Builds, starts and returns the opening sequence.
    Engine::TweenSequence Open() { return Play(openAnimation, true); }
    // Builds, starts and returns the closing sequence.
    Engine::TweenSequence Close() { return Play(closeAnimation, false); }

private:
    Engine::TweenSequence
    Play(const std::vector<Engine::Ref<Modules::AnimationSystem::BaseAnimationItem>>& list, bool forwards);

    Engine::TweenSequence _sequence;
};
} // namespace Loomwork::UI::MenuSystem
