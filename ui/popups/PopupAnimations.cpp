/*
 * Keeps a popup's animations as a list that Play starts one by one and Join merges into one
 * sequence. Collect has to run first: on an empty list Play does nothing and Join returns a
 * sequence with nothing joined.
 */
#include "ui/popups/PopupAnimations.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Loomwork::UI
{
void PopupAnimations::Collect(const Engine::SceneObject& root)
{
    _animates.clear();
    std::vector<Modules::AnimationSystem::IAnimate*> found;
    root.GetComponentsInChildren(found, false);
    // Each interface pointer is paired with a Ref to the same object, because the raw pointer
    // alone cannot show that its component was freed.
    for (Modules::AnimationSystem::IAnimate* animate : found)
        if (auto* component = dynamic_cast<Engine::Component*>(animate))
            _animates.push_back({component, animate});
}

bool PopupAnimations::IsEmpty() const
{
    for (const Entry& e : _animates)
        if (e.component) return false;
    return true;
}

void PopupAnimations::Play(bool forwards) const
{
    for (const Entry& e : _animates)
    {
        if (!e.component) continue;
        if (forwards)
            e.animate->Animate();
        else
            e.animate->AnimateReverse();
    }
}

Engine::TweenSequence PopupAnimations::Join(bool forwards) const
{
    Engine::TweenSequence sequence = Engine::Tweens::Sequence();
    for (const Entry& e : _animates)
    {
        // The Ref is tested before `animate` is used, which dangles once the component is gone.
        if (!e.component) continue;
        sequence.Join(forwards ? e.animate->Animate() : e.animate->AnimateReverse());
    }
    return sequence;
}
} // namespace Loomwork::UI
