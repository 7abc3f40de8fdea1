#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace Engine
{
class AssetDatabase;
class SceneObject;

// A template file (a reusable hierarchy of objects), as a field value: the path of the file and the hierarchy
// built from it once, kept inactive by the AssetDatabase. Copying a Template copies the reference, not the
// objects. A template read by a field registered as built on use (TypeRegistry.h) is built the first time
// it is used (IsSet, Prototype, Clone), by whichever copy is used first.
class Template
{
public:
    Template() = default;

    // Relative to the assets root ("templates/Enemy.json"); empty when no template is set.
    const std::string& Path() const { return _path; }
    bool IsSet() const { return Prototype() != nullptr; }
    // The built hierarchy this template copies; null when unset, when its file does not build (the
    // errors are logged at the first use) or when its database was destroyed.
    // Read it, never change it: every later copy would change too.
    const SceneObject* Prototype() const
    {
        if (_buildFrom) Build();
        return _prototype.Get();
    }

    // A new copy keeping the template root's local position, rotation and scale, placed under
    // `parent` (null: a root of the active scene). Null, with an error line, when unset.
    SceneObject* Clone(SceneObject* parent = nullptr) const;
    // The same at a world position and rotation.
    SceneObject* Clone(const Vector3& position, const Quaternion& rotation,
                       SceneObject* parent = nullptr) const;

    bool operator==(const Template& other) const
    {
        return _path == other._path && Prototype() == other.Prototype();
    }

private:
    friend class AssetDatabase;
    void Build() const;

    std::string _path;
    mutable Ref<SceneObject> _prototype;
    // Until a template built on use is built: the database it is built from (which reads null once
    // that database is destroyed).
    mutable std::shared_ptr<AssetDatabase*> _buildFrom;
};
} // namespace Engine
