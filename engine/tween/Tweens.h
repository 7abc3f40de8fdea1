#pragma once

#include "engine/tween/TweenEngine.h"

#include <type_traits>
#include <utility>

namespace Engine
{
class Transform;

// Short calls for the current runtime's TweenEngine. With no runtime they log an error and return
// a default-made handle, on which every call is ignored. Durations are seconds of scaled time
// unless the handle is given SetUnscaled(true); every tween dies with the object it animates.
class Tweens
{
public:
    // The current runtime's engine; null (with an error line) when there is no runtime.
    static TweenEngine* Engine();

    // World position, whole or one axis.
    static TweenHandle Move(Transform& transform, const Vector3& to, float duration);
    static TweenHandle MoveX(Transform& transform, float to, float duration);
    static TweenHandle MoveY(Transform& transform, float to, float duration);
    static TweenHandle MoveZ(Transform& transform, float to, float duration);
    // Position relative to the parent, whole or one axis.
    static TweenHandle LocalMove(Transform& transform, const Vector3& to, float duration);
    static TweenHandle LocalMoveX(Transform& transform, float to, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float to, float duration);
    static TweenHandle LocalMoveZ(Transform& transform, float to, float duration);
    // World rotation to Euler angles in degrees, by the shortest path.
    static TweenHandle Rotate(Transform& transform, const Vector3& toDegrees, float duration);
    static TweenHandle LocalRotate(Transform& transform, const Vector3& toDegrees, float duration);
    // Local scale, whole, uniform or one axis.
    static TweenHandle Scale(Transform& transform, const Vector3& to, float duration);
    static TweenHandle Scale(Transform& transform, float uniform, float duration);
    static TweenHandle ScaleX(Transform& transform, float to, float duration);
    static TweenHandle ScaleY(Transform& transform, float to, float duration);
    static TweenHandle ScaleZ(Transform& transform, float to, float duration);
    // Punches (see TweenEngine::Punch): local scale, local position, local rotation in degrees.
    static TweenHandle PunchScale(Transform& transform, const Vector3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchPosition(Transform& transform, const Vector3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform& transform, const Vector3& punchDegrees, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);

    // A float the caller keeps alive (or that lives in `owner`, which then ends the tween).
    static TweenHandle Float(float& value, float to, float duration, const EngineObject* owner = nullptr);
    // A float behind a getter and a setter; see TweenEngine::Float.
    template <class Getter, class Setter,
              class = std::enable_if_t<std::is_invocable_r_v<float, Getter&> &&
                                       std::is_invocable_v<Setter&, float>>>
    static TweenHandle Float(Getter&& getter, Setter&& setter, float to, float duration,
                             const EngineObject* owner = nullptr)
    {
        TweenEngine* e = Engine();
        if (!e) return {};
        return e->Float(TweenEngine::FloatGetter(std::forward<Getter>(getter)),
                        TweenEngine::FloatSetter(std::forward<Setter>(setter)), to, duration, owner);
    }
    // Any property of an engine object through its channel; the object is owner and kill target.
    template <class T, class = std::enable_if_t<std::is_base_of_v<EngineObject, T>>>
    static TweenHandle To(const TweenChannel& channel, T& target, const TweenValue& to, float duration)
    {
        TweenEngine* e = Engine();
        return e ? e->To(channel, &target, &target, to, duration) : TweenHandle();
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<EngineObject, T>>>
    static TweenHandle Punch(const TweenChannel& channel, T& target, const TweenValue& amount, float duration,
                             int vibrato = 10, float elasticity = 1.0f)
    {
        TweenEngine* e = Engine();
        return e ? e->Punch(channel, &target, &target, amount, duration, vibrato, elasticity) : TweenHandle();
    }

    static TweenSequence Sequence();
    // Kills the running tweens whose kill target is `target` (for object tweens: the object, as the
    // pointer it was tweened through). Returns how many.
    static int Kill(const void* target, bool complete = false);
};
} // namespace Engine
