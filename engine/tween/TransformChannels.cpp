/*
 * Connects the tween library to Transform through tables of plain functions. A tween calls a
 * channel's read function for its start value and its write function for each new value, passing
 * the Transform as an untyped pointer. Whole vectors and single axes use the default
 * component-wise arithmetic. The two rotation channels add functions that turn Euler degrees into
 * quaternions, apply relative turns and blend along an arc.
 */
#include "engine/tween/TransformChannels.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine
{
namespace
{
// The cast is unchecked: a target passed with one of these channels must really point to a
// Transform.
const Transform& Of(const void* target)
{
    return *static_cast<const Transform*>(target);
}
Transform& Of(void* target)
{
    return *static_cast<Transform*>(target);
}

// Channels hold plain function pointers, which cannot point to member functions, so small free
// functions like this one forward to the Transform.
TweenValue ReadPosition(const void* t)
{
    return Of(t).Position();
}
void WritePosition(void* t, const TweenValue& v)
{
    Of(t).SetPosition(v.AsVector3());
}
TweenValue ReadLocalPosition(const void* t)
{
    return Of(t).LocalPosition();
}
void WriteLocalPosition(void* t, const TweenValue& v)
{
    Of(t).SetLocalPosition(v.AsVector3());
}
TweenValue ReadLocalScale(const void* t)
{
    return Of(t).LocalScale();
}
void WriteLocalScale(void* t, const TweenValue& v)
{
    Of(t).SetLocalScale(v.AsVector3());
}
TweenValue ReadRotation(const void* t)
{
    return Of(t).Rotation();
}
// Takes the stored form, a quaternion; a caller's Euler degrees have already gone through
// EulerToQuaternion or TurnBy.
void WriteRotation(void* t, const TweenValue& v)
{
    Of(t).SetRotation(v.AsQuaternion());
}
TweenValue ReadLocalRotation(const void* t)
{
    return Of(t).LocalRotation();
}
void WriteLocalRotation(void* t, const TweenValue& v)
{
    Of(t).SetLocalRotation(v.AsQuaternion());
}

// One axis of a vector property, the other two left as they are at each write.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&), int Axis> struct AxisOf
{
    // A single axis travels as a one-number value, in the first component, whichever axis it is.
    static TweenValue Read(const void* t) { return (Of(t).*Get)()[Axis]; }
    static void Write(void* t, const TweenValue& v)
    {
        // The vector is read again at every write, so tweens on different axes of one property can
        // run together. With Axis 1, writing 5 over (1, 2, 3) gives (1, 5, 3).
        Transform& transform = Of(t);
        Vector3 p = (transform.*Get)();
        p[Axis] = v.v[0];
        (transform.*Set)(p);
    }
};

// Runs once on a value the caller gives, so the per-frame blend works on quaternions only.
TweenValue EulerToQuaternion(const TweenValue& degrees)
{
    return Quaternion::Euler(degrees.AsVector3());
}

TweenValue TurnBy(const TweenValue& start, const TweenValue& degrees)
{
    // The turn multiplies on the right of the start, which makes it a turn about the object's own
    // axes; swapping the factors would turn about the parent's or the world's axes. Normalizing
    // removes the rounding error of the product.
    return (start.AsQuaternion() * Quaternion::Euler(degrees.AsVector3())).Normalized();
}

// Slerp by the shortest arc that, unlike Quaternion::Slerp, follows t past 0 and 1 (Back, Elastic).
TweenValue SlerpUnclamped(const TweenValue& from, const TweenValue& to, float t)
{
    const Quaternion a = from.AsQuaternion();
    Quaternion b = to.AsQuaternion();
    float cosTheta = Quaternion::Dot(a, b);
    if (cosTheta < 0.0f)
    {
        // A quaternion and its negation are the same rotation, so flipping one end selects the
        // shorter arc: a dot product of -0.5 becomes 0.5, and the angle between them drops from
        // 120 to 60 degrees.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights: the sine would approach 0 as a divisor, and
    // rounding could push the cosine above 1, where acos gives NaN. The final normalization brings
    // the linear blend back to unit length.
    if (cosTheta < 0.9995f)
    {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. With t = 1.1 the first turns
        // negative, which carries the rotation past the target along the same arc.
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

using PositionAxisX = AxisOf<&Transform::Position, &Transform::SetPosition, 0>;
using PositionAxisY = AxisOf<&Transform::Position, &Transform::SetPosition, 1>;
using PositionAxisZ = AxisOf<&Transform::Position, &Transform::SetPosition, 2>;
using LocalPositionAxisX = AxisOf<&Transform::LocalPosition, &Transform::SetLocalPosition, 0>;
using LocalPositionAxisY = AxisOf<&Transform::LocalPosition, &Transform::SetLocalPosition, 1>;
using LocalPositionAxisZ = AxisOf<&Transform::LocalPosition, &Transform::SetLocalPosition, 2>;
using LocalScaleAxisX = AxisOf<&Transform::LocalScale, &Transform::SetLocalScale, 0>;
using LocalScaleAxisY = AxisOf<&Transform::LocalScale, &Transform::SetLocalScale, 1>;
using LocalScaleAxisZ = AxisOf<&Transform::LocalScale, &Transform::SetLocalScale, 2>;
} // namespace

// The three optional functions stay null, so the caller's values are stored as they are, and
// offsets and blends go component by component.
const TweenChannel TransformChannels::Position = {"Transform.position", ReadPosition, WritePosition};
const TweenChannel TransformChannels::PositionX = {"Transform.position.x", PositionAxisX::Read,
                                                   PositionAxisX::Write};
const TweenChannel TransformChannels::PositionY = {"Transform.position.y", PositionAxisY::Read,
                                                   PositionAxisY::Write};
const TweenChannel TransformChannels::PositionZ = {"Transform.position.z", PositionAxisZ::Read,
                                                   PositionAxisZ::Write};
const TweenChannel TransformChannels::LocalPosition = {"Transform.localPosition", ReadLocalPosition,
                                                       WriteLocalPosition};
const TweenChannel TransformChannels::LocalPositionX = {"Transform.localPosition.x", LocalPositionAxisX::Read,
                                                        LocalPositionAxisX::Write};
const TweenChannel TransformChannels::LocalPositionY = {"Transform.localPosition.y", LocalPositionAxisY::Read,
                                                        LocalPositionAxisY::Write};
const TweenChannel TransformChannels::LocalPositionZ = {"Transform.localPosition.z", LocalPositionAxisZ::Read,
                                                        LocalPositionAxisZ::Write};
// Adding or blending Euler angles by component would not follow one arc, so both rotation channels
// supply their own encode, offset and mix functions, in that order.
const TweenChannel TransformChannels::Rotation = {"Transform.rotation", ReadRotation, WriteRotation,
                                                  EulerToQuaternion,    TurnBy,       SlerpUnclamped};
const TweenChannel TransformChannels::LocalRotation = {"Transform.localRotation",
                                                       ReadLocalRotation,
                                                       WriteLocalRotation,
                                                       EulerToQuaternion,
                                                       TurnBy,
                                                       SlerpUnclamped};
const TweenChannel TransformChannels::LocalScale = {"Transform.localScale", ReadLocalScale, WriteLocalScale};
const TweenChannel TransformChannels::LocalScaleX = {"Transform.localScale.x", LocalScaleAxisX::Read,
                                                     LocalScaleAxisX::Write};
const TweenChannel TransformChannels::LocalScaleY = {"Transform.localScale.y", LocalScaleAxisY::Read,
                                                     LocalScaleAxisY::Write};
const TweenChannel TransformChannels::LocalScaleZ = {"Transform.localScale.z", LocalScaleAxisZ::Read,
                                                     LocalScaleAxisZ::Write};
} // namespace Engine
