#pragma once

#include "engine/math/Vector3.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Loomwork::Modules::AnimationSystem
{
// Scales the local scale of `target`.
// The kill target is the Transform of `target`.
class ScaleAnimationItem : public BaseAnimationItem
{
public:
    // Local scale at the start of Animate.
    Engine::Vector3 from;
    // Local scale at the end of Animate.
    Engine::Vector3 to = Engine::Vector3::One();

    void ClearAnimation() override;
    Engine::TweenHandle Animate() override;
    Engine::TweenHandle AnimateReverse() override;

private:
    Engine::TweenHandle Play(const Engine::Vector3& start, const Engine::Vector3& end);
};
} // namespace Loomwork::Modules::AnimationSystem
