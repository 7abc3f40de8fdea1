/*
 * Converts between local and world space by recursing up the chain of transform parents. Only
 * local values are stored, so a world query costs one step per ancestor and cannot go stale. World
 * setters bring the value into the parent's space, store it as local and raise the version.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace Engine
{
Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& world)
{
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
    ++_version;
}

Quaternion Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent ? (parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(const Quaternion& world)
{
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = parent ? (parent->Rotation().Inverse() * world).Normalized() : world.Normalized();
    ++_version;
}

Vector3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

bool Transform::IsPlainOffset() const
{
    return _localRotation == Quaternion::Identity() && _localScale == Vector3::One();
}

// Scales, then rotates, then offsets: unturned, x = 1 with scale 2 and position 5 lands at 7 in
// the parent's space.
Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // Holders such as pools and waves are seldom turned or scaled: the products would give the same sum.
    const Vector3 inParent = IsPlainOffset()
                                 ? local + _localPosition
                                 : _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Transform* parent = Parent();
    // Undoes the ancestors first, outermost to innermost, then this transform's offset, rotation
    // and scale.
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    if (IsPlainOffset()) return inParent - _localPosition;
    const Vector3 unrotated = _localRotation.Inverse() * (inParent - _localPosition);
    // An axis scaled by 0 has lost its coordinate, so 0 is returned for it.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up)
{
    const Vector3 dir = worldTarget - Position();
    // Closer than about a millionth of a unit there is no usable direction; the rotation stays as
    // it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}
} // namespace Engine
