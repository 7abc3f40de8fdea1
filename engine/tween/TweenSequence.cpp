/*
 * Builds a timeline by handing each item to the engine under the sequence's own index and
 * generation. Append and Join differ only in the last argument of AddToSequence. Call order
 * decides the timing: with undelayed tweens of 0.1 s, Append(a).Append(b).Join(c) starts a at 0
 * and both b and c at 0.1.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/tween/TweenEngine.h"

namespace Engine
{
TweenSequence TweenSequence::Append(const TweenHandle& tween) const
{
    if (TweenEngine* e = Engine()) e->AddToSequence(_index, _generation, tween, false);
    return *this;
}

TweenSequence TweenSequence::Join(const TweenHandle& tween) const
{
    if (TweenEngine* e = Engine()) e->AddToSequence(_index, _generation, tween, true);
    return *this;
}

TweenSequence TweenSequence::AppendCallback(TweenCallback callback) const
{
    if (TweenEngine* e = Engine()) e->AddCallback(_index, _generation, std::move(callback));
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const
{
    if (TweenEngine* e = Engine()) e->AddInterval(_index, _generation, seconds);
    return *this;
}

// Hides the base setter only to return a TweenSequence, so Append can still follow in the chain.
// SetEase and SetLoops are not hidden and return a plain TweenHandle, which has no Append.
TweenSequence TweenSequence::OnComplete(TweenCallback callback) const
{
    TweenHandle::OnComplete(std::move(callback));
    return *this;
}

TweenSequence TweenSequence::SetDelay(float seconds) const
{
    TweenHandle::SetDelay(seconds);
    return *this;
}

TweenSequence TweenSequence::SetUnscaled(bool unscaled) const
{
    TweenHandle::SetUnscaled(unscaled);
    return *this;
}

TweenSequence TweenSequence::SetTarget(const void* target) const
{
    TweenHandle::SetTarget(target);
    return *this;
}
} // namespace Engine
