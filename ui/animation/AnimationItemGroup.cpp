/*
 * Plays all items of a group together in one tween sequence, forwards or in reverse, and registers
 * the component with its two stored fields.
 */
#include "ui/animation/AnimationItemGroup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::Modules::AnimationSystem
{
namespace
{
const auto registration = Engine::ComponentType<AnimationItemGroup>("AnimationItemGroup")
                              .Field("playAtStart", &AnimationItemGroup::playAtStart)
                              .Field("items", &AnimationItemGroup::items);
} // namespace

void AnimationItemGroup::OnEnable()
{
    if (playAtStart) Animate();
}

Engine::TweenSequence AnimationItemGroup::Play(bool forwards)
{
    // Unscaled, so the group keeps running while the game's time scale is 0.
    Engine::TweenSequence sequence = Engine::Tweens::Sequence().SetUnscaled(true);
    for (const Engine::Ref<BaseAnimationItem>& item : items)
    {
        BaseAnimationItem* i = item.Get();
        if (!i) continue;
        // Joining adds the tweens side by side; appending would play them one after another.
        sequence.Join(forwards ? i->Animate() : i->AnimateReverse());
    }
    return sequence;
}
} // namespace Loomwork::Modules::AnimationSystem
