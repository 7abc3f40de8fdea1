/*
 * Joins the tweens of a menu's animation items into one sequence and returns it, so that the
 * caller can attach its completion callback.
 */
#include "ui/menus/MenuAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::UI::MenuSystem
{
namespace
{
const auto registration = Engine::ComponentType<MenuAnimation>("MenuAnimation")
                              .Field("openAnimation", &MenuAnimation::openAnimation)
                              .Field("closeAnimation", &MenuAnimation::closeAnimation);
} // namespace

Engine::TweenSequence
MenuAnimation::Play(const std::vector<Engine::Ref<Modules::AnimationSystem::BaseAnimationItem>>& list,
                    bool forwards)
{
    // Opening and closing share _sequence, so a menu reopened halfway stops its closing tweens
    // before the opening ones are built.
    _sequence.Kill();
    // Unscaled, so menus still animate while game time is stopped.
    Engine::TweenSequence sequence = Engine::Tweens::Sequence().SetUnscaled(true);
    for (const auto& item : list)
    {
        Modules::AnimationSystem::BaseAnimationItem* i = item.Get();
        if (!i) continue;
        sequence.Join(forwards ? i->Animate() : i->AnimateReverse());
    }
    _sequence = sequence;
    return sequence;
}
} // namespace Loomwork::UI::MenuSystem
