#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
// Position, rotation and scale of a scene object, relative to its parent. Every object has exactly
// one, attached first; it cannot be removed. World values are computed from the parent chain.
class Transform final : public Component
{
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p)
    {
        _localPosition = p;
        ++_version;
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q)
    {
        _localRotation = q.Normalized();
        ++_version;
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s)
    {
        _localScale = s;
        ++_version;
    }
    // Euler angles in degrees (z, then x, then y), each in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees)
    {
        _localRotation = Quaternion::Euler(degrees);
        ++_version;
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the chain (exact while no parent is rotated and non-uniformly scaled).
    Vector3 LossyScale() const;

    // World directions of the local +z, +x and +y axes.
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::Up());

    Transform* Parent() const { return _parent; }
    // Counts the changes of the local position, rotation and scale (wrapping): an unchanged count means
    // unchanged local values, so a reader that cached them need not compare them.
    std::uint32_t Version() const { return _version; }

private:
    friend class SceneObject;
    friend class Scene;

    // Neither turned nor scaled: its parent-space map is a plain offset, exactly.
    bool IsPlainOffset() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    std::uint32_t _version = 0;
    // The parent object's transform (null at the root), kept by the object's moves in the hierarchy so
    // that walking up the chain reads transforms only.
    Transform* _parent = nullptr;
};
} // namespace Engine
