#pragma once

#include "engine/math/Vector3.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Loomwork::Modules::AnimationSystem
{
// Moves the anchored 3D position of `target` (anchored x and y, the Transform's local z).
// The kill target is the Transform of `target`.
class MoveAnimationItem : public BaseAnimationItem
{
public:
    // Anchored 3D position at the start of Animate, interface units.
    Engine::Vector3 from;
    // Anchored 3D position at the end of Animate.
    Engine::Vector3 to;

    void ClearAnimation() override;
    Engine::TweenHandle Animate() override;
    Engine::TweenHandle AnimateReverse() override;

private:
    Engine::TweenHandle Play(const Engine::Vector3& start, const Engine::Vector3& end);
};
} // namespace Loomwork::Modules::AnimationSystem
