#pragma once

#include "engine/tween/TweenHandle.h"

namespace Engine
{
// A tween made of other tweens laid out on one timeline. It owns the tweens put into it: they run
// on the sequence's time (its SetUnscaled decides, theirs is ignored) and each keeps its own delay,
// ease and OnComplete. Build it before its first update; changes after that are refused with a
// warning. An empty sequence completes at its first update.
//
//   auto press = Tweens::Sequence();
//   press.Append(Tweens::LocalMoveY(body, -0.5f, 0.1f)).Append(Tweens::LocalMoveY(body, 0.0f, 0.1f));
class TweenSequence : public TweenHandle
{
public:
    TweenSequence() = default;

    // Starts `tween` when everything put in so far has ended. The tween must be new (not yet
    // updated, in no other sequence); a refused tween keeps running on its own.
    TweenSequence Append(const TweenHandle& tween) const;
    // Starts `tween` together with the item put in last (at 0 when there is none).
    TweenSequence Join(const TweenHandle& tween) const;
    // Calls `callback` once the timeline reaches its current end.
    TweenSequence AppendCallback(TweenCallback callback) const;
    // Lengthens the timeline by `seconds` of nothing.
    TweenSequence AppendInterval(float seconds) const;

    TweenSequence OnComplete(TweenCallback callback) const;
    TweenSequence SetDelay(float seconds) const;
    TweenSequence SetUnscaled(bool unscaled = true) const;
    TweenSequence SetTarget(const void* target) const;

private:
    friend class TweenEngine;
    TweenSequence(std::uint32_t engine, std::uint32_t index, std::uint32_t generation)
        : TweenHandle(engine, index, generation)
    {
    }
};
} // namespace Engine
