#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine
{
class FloatingNumber;
class ObjectPool;
class Runtime;
class SceneObject;
class Template;

// Shows numbers at world positions from floating-number templates (a template whose root carries a
// FloatingNumber): a per-runtime service, Runtime::Service<FloatingNumbers>(). Each template gets its
// own pool, made at its first use under one object of the active scene ("Floating numbers"); when
// that scene goes, the pools go with it and are made again in the next one. Once a pool is warm,
// showing a number allocates nothing.
class FloatingNumbers
{
public:
    explicit FloatingNumbers(Runtime& runtime) : _runtime(runtime) {}

    // Copies each pool makes at once; later pools only (default 16).
    void SetCapacity(int copies) { _capacity = copies; }

    // Shows `value` at `position` with the template's own prefix, suffix and colour. Null, with a
    // warning or error line, when the template is unset or has no FloatingNumber on its root.
    FloatingNumber* Spawn(const Template& numberTemplate, float value, const Vector3& position);
    // The same with the texts before and after the number and the start colour given.
    FloatingNumber* Spawn(const Template& numberTemplate, float value, const Vector3& position,
                          std::string_view prefix, std::string_view suffix, const Color& color);
    // From any inactive object used as a template (a template's prototype, a test's own object).
    FloatingNumber* Spawn(const SceneObject& prototype, float value, const Vector3& position,
                          std::string_view prefix, std::string_view suffix, const Color& color);

    // Makes the template's pool now (so the first spawns of a battle do not allocate).
    bool Prewarm(const Template& numberTemplate);
    bool Prewarm(const SceneObject& prototype);

    // Pools alive now.
    std::size_t PoolCount() const;

private:
    struct Entry
    {
        Ref<const SceneObject> prototype;
        Ref<ObjectPool> pool;
    };
    ObjectPool* PoolFor(const SceneObject& prototype);
    FloatingNumber* SpawnFrom(const SceneObject& prototype, float value, const Vector3& position,
                              const std::string_view* prefix, const std::string_view* suffix,
                              const Color* color);

    Runtime& _runtime;
    std::vector<Entry> _pools;
    Ref<SceneObject> _root;
    int _capacity = 16;
};
} // namespace Engine
