#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"
#include "ui/animation/IAnimate.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Loomwork::UI
{
// The opening and closing animations of a popup: every IAnimate component on its object and its
// active descendants, in hierarchy order, gathered once. Components freed since are skipped.
class PopupAnimations
{
public:
    // Gathers from `root` and its active descendants (replacing what was gathered before).
    void Collect(const Engine::SceneObject& root);
    // No live animation is left.
    bool IsEmpty() const;
    std::size_t Count() const { return _animates.size(); }
    // Calls every item's Animate() or AnimateReverse(), in order; the tweens run on their own.
    void Play(bool forwards) const;
    // A new sequence (scaled time; callers set SetUnscaled) joining every item's Animate() or
    // AnimateReverse() at its start.
    Engine::TweenSequence Join(bool forwards) const;

private:
    struct Entry
    {
        Engine::Ref<Engine::Component> component;
        Modules::AnimationSystem::IAnimate* animate = nullptr;
    };
    std::vector<Entry> _animates;
};
} // namespace Loomwork::UI
