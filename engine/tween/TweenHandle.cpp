/*
 * Forwards each call on a handle to the engine it names. The methods look the engine up anew each
 * time and give it the slot index with the generation, so a later tween in the same slot is not
 * mistaken for this one. No tween state lives here, and a setter returns the same handle whether
 * or not the engine took the value.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenEngine.h"

namespace Engine
{
TweenEngine* TweenHandle::Engine() const
{
    // Generation 0 marks a default-made handle and is answered without a lookup. Holding a serial,
    // not a pointer, lets a handle outlive its engine.
    return _generation == 0 ? nullptr : TweenEngine::FromSerial(_engine);
}

bool TweenHandle::IsActive() const
{
    TweenEngine* e = Engine();
    return e && e->FindLive(_index, _generation);
}

bool TweenHandle::IsComplete() const
{
    TweenEngine* e = Engine();
    // Find instead of FindLive: a completed tween is no longer live, yet its phase must still be
    // read.
    const TweenEngine::Hot* h = e ? e->Find(_index, _generation) : nullptr;
    return h && h->phase == TweenEngine::Phase::Completed;
}

void TweenHandle::Kill(bool complete) const
{
    TweenEngine* e = Engine();
    // KillSlot is given no generation, so this check is what keeps a stale handle from ending a
    // later tween in the slot.
    if (e && e->FindLive(_index, _generation)) e->KillSlot(_index, complete);
}

TweenHandle TweenHandle::OnComplete(TweenCallback callback) const
{
    if (TweenEngine* e = Engine()) e->SetCompletion(_index, _generation, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const
{
    if (TweenEngine* e = Engine()) e->SetDelay(_index, _generation, seconds);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const
{
    if (TweenEngine* e = Engine()) e->SetEase(_index, _generation, ease);
    return *this;
}

TweenHandle TweenHandle::SetFrom(const TweenValue& value) const
{
    if (TweenEngine* e = Engine()) e->SetFrom(_index, _generation, value);
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const
{
    if (TweenEngine* e = Engine()) e->SetRelative(_index, _generation, relative);
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const
{
    if (TweenEngine* e = Engine()) e->SetUnscaled(_index, _generation, unscaled);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const
{
    if (TweenEngine* e = Engine()) e->SetLoops(_index, _generation, loops, type);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const
{
    if (TweenEngine* e = Engine()) e->SetKey(_index, _generation, target);
    return *this;
}

float TweenHandle::Duration() const
{
    TweenEngine* e = Engine();
    return e ? e->RunLength(_index, _generation) : 0.0f;
}
} // namespace Engine
