#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class Scene;
class SceneObject;

// Deep copies of a hierarchy: every object with its name, tag, layer, active flag and transform, and
// every registered component with its field values. References into the copied hierarchy point at
// the copy; references elsewhere stay. Components of unregistered types are left out (a warning).
// The copy is built apart and then goes under `parent` (last child), or to the roots of the active
// scene when `parent` is null, where it is activated like any new object (creation and enable calls)
// if it is active in the hierarchy. A parent inside the source is fine: the source is not changed.

// Keeps the source's local position, rotation and scale. Null (error line) when there is no scene.
SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr);
// Places the copy at a world position and rotation.
SceneObject* Clone(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                   SceneObject* parent = nullptr);
// Copies into `scene` under `parent` (in `scene`, or null for a root), keeping local values; the
// loaders use it to place templates in scenes that are not live yet.
SceneObject* CloneInto(const SceneObject& source, Scene& scene, SceneObject* parent);
} // namespace Engine
