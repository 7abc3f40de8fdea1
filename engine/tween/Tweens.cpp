/*
 * Turns the short tween calls into requests to the current runtime's TweenEngine. Transform calls
 * pick a channel and go through Start or StartPunch; floats, sequences and kills ask the engine
 * directly. Each call fetches the engine again, so nothing is cached between runtimes, and without
 * one it returns an empty handle, an empty sequence or a count of 0.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformChannels.h"

namespace Engine
{
namespace
{
// The transform is passed twice because it is both the object written to and the owner whose end
// stops the tween. Its address is also the default kill target, so Kill needs this same Transform
// pointer, not one to its scene object.
TweenHandle Start(const TweenChannel& channel, Transform& transform, const TweenValue& to, float duration)
{
    TweenEngine* e = Tweens::Engine();
    return e ? e->To(channel, &transform, &transform, to, duration) : TweenHandle();
}

// Same double use of the transform as in Start. The amount is an offset in the channel's own
// terms, not an end value.
TweenHandle StartPunch(const TweenChannel& channel, Transform& transform, const Vector3& amount,
                       float duration, int vibrato, float elasticity)
{
    TweenEngine* e = Tweens::Engine();
    return e ? e->Punch(channel, &transform, &transform, amount, duration, vibrato, elasticity)
             : TweenHandle();
}
} // namespace

TweenEngine* Tweens::Engine()
{
    // Checked first because Current needs an existing runtime. The error is logged on every call,
    // not just the first.
    if (!Runtime::HasCurrent())
    {
        Log::Error("Tweens need an engine runtime; none exists, so the tween was not started");
        return nullptr;
    }
    return &Runtime::Current().Service<TweenEngine>();
}

TweenHandle Tweens::Move(Transform& t, const Vector3& to, float d)
{
    return Start(TransformChannels::Position, t, to, d);
}
// The float converts implicitly to a TweenValue with the number in its first component, which is
// where single-axis channels carry their value.
TweenHandle Tweens::MoveX(Transform& t, float to, float d)
{
    return Start(TransformChannels::PositionX, t, to, d);
}
TweenHandle Tweens::MoveY(Transform& t, float to, float d)
{
    return Start(TransformChannels::PositionY, t, to, d);
}
TweenHandle Tweens::MoveZ(Transform& t, float to, float d)
{
    return Start(TransformChannels::PositionZ, t, to, d);
}

TweenHandle Tweens::LocalMove(Transform& t, const Vector3& to, float d)
{
    return Start(TransformChannels::LocalPosition, t, to, d);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalPositionX, t, to, d);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalPositionY, t, to, d);
}
TweenHandle Tweens::LocalMoveZ(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalPositionZ, t, to, d);
}

// The Euler degrees travel unconverted in the first three components; turning them into a rotation
// is left to the channel.
TweenHandle Tweens::Rotate(Transform& t, const Vector3& to, float d)
{
    return Start(TransformChannels::Rotation, t, to, d);
}
TweenHandle Tweens::LocalRotate(Transform& t, const Vector3& to, float d)
{
    return Start(TransformChannels::LocalRotation, t, to, d);
}

TweenHandle Tweens::Scale(Transform& t, const Vector3& to, float d)
{
    return Start(TransformChannels::LocalScale, t, to, d);
}
TweenHandle Tweens::Scale(Transform& t, float uniform, float d)
{
    // The Vector3 must be spelled out. A bare float would also compile, but 2 would become (2, 0,
    // 0, 0) and flatten the object on y and z.
    return Start(TransformChannels::LocalScale, t, Vector3{uniform, uniform, uniform}, d);
}
TweenHandle Tweens::ScaleX(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalScaleX, t, to, d);
}
TweenHandle Tweens::ScaleY(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalScaleY, t, to, d);
}
TweenHandle Tweens::ScaleZ(Transform& t, float to, float d)
{
    return Start(TransformChannels::LocalScaleZ, t, to, d);
}

TweenHandle Tweens::PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity)
{
    return StartPunch(TransformChannels::LocalScale, t, punch, d, vibrato, elasticity);
}
TweenHandle Tweens::PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity)
{
    return StartPunch(TransformChannels::LocalPosition, t, punch, d, vibrato, elasticity);
}
TweenHandle Tweens::PunchRotation(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity)
{
    return StartPunch(TransformChannels::LocalRotation, t, punch, d, vibrato, elasticity);
}

// With a null owner nothing ties the tween to the float's lifetime, so the caller must keep the
// float alive or kill the tween first.
TweenHandle Tweens::Float(float& value, float to, float duration, const EngineObject* owner)
{
    TweenEngine* e = Engine();
    return e ? e->Float(value, to, duration, owner) : TweenHandle();
}

TweenSequence Tweens::Sequence()
{
    TweenEngine* e = Engine();
    return e ? e->Sequence() : TweenSequence();
}

int Tweens::Kill(const void* target, bool complete)
{
    TweenEngine* e = Engine();
    return e ? e->Kill(target, complete) : 0;
}
} // namespace Engine
