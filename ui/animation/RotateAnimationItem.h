#pragma once

#include "engine/math/Vector3.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Loomwork::Modules::AnimationSystem
{
// Turns the world rotation of `target` by the shortest path; from and to are Euler angles in degrees.
// The kill target is the Transform of `target`.
class RotateAnimationItem : public BaseAnimationItem
{
public:
    // Euler angles in degrees at the start of Animate.
    Engine::Vector3 from;
    // Euler angles in degrees at the end of Animate.
    Engine::Vector3 to;

    void ClearAnimation() override;
    Engine::TweenHandle Animate() override;
    Engine::TweenHandle AnimateReverse() override;

private:
    Engine::TweenHandle Play(const Engine::Vector3& start, const Engine::Vector3& end);
};
} // namespace Loomwork::Modules::AnimationSystem
