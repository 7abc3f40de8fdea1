#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Loomwork::Modules::AnimationSystem
{
// Fades the alpha of a canvas group; it does not use `target`. The group is the kill target. When
// `canvasGroup` is not set, the item takes the group of its own scene object on creation, adding one
// when the object has none (the item cannot work without it).
class FadeAnimationItem : public BaseAnimationItem
{
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Alpha at the start of Animate, 0 to 1.
    float from = 0.0f;
    // Alpha at the end of Animate, 0 to 1.
    float to = 1.0f;

    void ClearAnimation() override;
    Engine::TweenHandle Animate() override;
    Engine::TweenHandle AnimateReverse() override;

protected:
    void OnCreate() override;

private:
    Engine::TweenHandle Play(float start, float end);
};
} // namespace Loomwork::Modules::AnimationSystem
