#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>

namespace Engine
{
class SceneObject;

// A template file (a reusable hierarchy of objects), as a field value: the path of the file and the hierarchy
// built from it once, kept inactive by the AssetDatabase. Copying a Template copies the reference, not the
// objects.
class Template
{
public:
    Template() = default;

    // Relative to the assets root ("templates/Enemy.json"); empty when no template is set.
    const std::string& Path() const { return _path; }
    bool IsSet() const { return _prototype.Get() != nullptr; }
    // The built hierarchy this template copies; null when unset or its database was destroyed.
    // Read it, never change it: every later copy would change too.
    const SceneObject* Prototype() const { return _prototype.Get(); }

    // A new copy keeping the template root's local position, rotation and scale, placed under
    // `parent` (null: a root of the active scene). Null, with an error line, when unset.
    SceneObject* Clone(SceneObject* parent = nullptr) const;
    // The same at a world position and rotation.
    SceneObject* Clone(const Vector3& position, const Quaternion& rotation,
                       SceneObject* parent = nullptr) const;

    bool operator==(const Template& other) const
    {
        return _path == other._path && _prototype == other._prototype;
    }

private:
    friend class AssetDatabase;
    std::string _path;
    Ref<SceneObject> _prototype;
};
} // namespace Engine
