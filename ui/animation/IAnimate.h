#pragma once

#include "engine/tween/TweenHandle.h"

namespace Loomwork::Modules::AnimationSystem
{
// Something that plays an interface animation forwards or backwards and hands back the running tween,
// so that callers can join it into a sequence of their own, wait for it or ignore it.
class IAnimate
{
public:
    virtual ~IAnimate() = default;
    // Plays from `from` to `to`; the returned tween is already running.
    virtual Engine::TweenHandle Animate() = 0;
    // Plays from `to` back to `from`; the returned tween is already running.
    virtual Engine::TweenHandle AnimateReverse() = 0;
};
} // namespace Loomwork::Modules::AnimationSystem
