/*
 * Spawns floating numbers from a template or a prototype object, with one object pool per
 * prototype. The Spawn overloads lead to SpawnFrom, which gets the pool from PoolFor, takes an
 * object from it and calls Show on its FloatingNumber. PoolFor creates a missing pool on first
 * use, under a shared root object in the active scene. Pools, prototypes and the root are held
 * through Ref, so they can be freed elsewhere and are then noticed and replaced or dropped.
 * Failures are reported to the caller as null or false.
 */
#include "engine/effects/FloatingNumbers.h"

#include "engine/assets/Clone.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/effects/FloatingNumber.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
namespace
{
// Returns null after logging, with separate messages for a template that was never set and one
// that is not loaded.
const SceneObject* PrototypeOf(const Template& numberTemplate)
{
    const SceneObject* prototype = numberTemplate.Prototype();
    if (!prototype)
        Log::Error(numberTemplate.Path().empty()
                       ? std::string("FloatingNumbers: no template is set")
                       : "FloatingNumbers: the template '" + numberTemplate.Path() + "' is not loaded");
    return prototype;
}
} // namespace

std::size_t FloatingNumbers::PoolCount() const
{
    // Counts live pools, because entries of freed ones stay in the list until the next PoolFor.
    return static_cast<std::size_t>(
        std::count_if(_pools.begin(), _pools.end(), [](const Entry& e) { return e.pool.Get() != nullptr; }));
}

ObjectPool* FloatingNumbers::PoolFor(const SceneObject& prototype)
{
    // A pool is dropped from the list when either side is gone: without the pool there is nothing
    // to spawn from, and without the prototype no lookup can match it.
    std::erase_if(_pools, [](const Entry& e) { return !e.pool.Get() || !e.prototype.Get(); });
    for (const Entry& e : _pools)
        if (e.prototype.Get() == &prototype) return e.pool.Get();

    // Checked before anything is created, so a wrong template leaves no empty holder or pool
    // behind.
    if (!prototype.GetComponent<FloatingNumber>())
    {
        Log::Warning(fmt::format("FloatingNumbers: the template '{}' has no FloatingNumber on its root",
                                 prototype.Name()));
        return nullptr;
    }
    SceneObject* root = _root.Get();
    // An object marked for destruction is still alive until the end of the frame, so a live Ref
    // alone is not enough; new pools under it would be destroyed with it.
    if (!root || root->IsDestroyRequested())
    {
        Scene* scene = _runtime.Scenes().ActiveScene();
        if (!scene)
        {
            Log::Error("FloatingNumbers: there is no active scene to show numbers in");
            return nullptr;
        }
        root = &scene->CreateObject("Floating numbers");
        _root = root;
    }
    // Configured while inactive: the pool makes its copies when it wakes, with these settings.
    SceneObject& holder = root->CreateChild(prototype.Name());
    holder.SetActive(false);
    ObjectPool& pool = holder.AddComponent<ObjectPool>();
    // The bounds keep a negative or excessive capacity from reaching the pool.
    pool.capacity = std::clamp(_capacity, 0, ObjectPool::MaximumObjects);
    pool.overflow = ObjectPool::Overflow::Grow;
    // The factory outlives this call and may run after the prototype was freed; through the Ref it
    // then returns null instead of cloning a dangling object.
    Ref<const SceneObject> source(&prototype);
    pool.SetFactory(
        [source](SceneObject& parent) -> SceneObject*
        {
            const SceneObject* p = source.Get();
            return p ? Clone(*p, &parent) : nullptr;
        });
    holder.SetActive(true);
    pool.Prewarm();
    _pools.push_back({source, &pool});
    return &pool;
}

FloatingNumber* FloatingNumbers::SpawnFrom(const SceneObject& prototype, float value, const Vector3& position,
                                           const std::string_view* prefix, const std::string_view* suffix,
                                           const Color* color)
{
    ObjectPool* pool = PoolFor(prototype);
    if (!pool) return nullptr;
    FloatingNumber* number = pool->Spawn<FloatingNumber>(position);
    if (!number) return nullptr;
    // The three pointers are either all set or all null, so testing one is enough. Null means the
    // component's own prefix, suffix and colour are used.
    if (prefix)
        number->Show(value, position, *prefix, *suffix, *color);
    else
        number->Show(value, position);
    return number;
}

FloatingNumber* FloatingNumbers::Spawn(const Template& numberTemplate, float value, const Vector3& position)
{
    const SceneObject* prototype = PrototypeOf(numberTemplate);
    return prototype ? SpawnFrom(*prototype, value, position, nullptr, nullptr, nullptr) : nullptr;
}

FloatingNumber* FloatingNumbers::Spawn(const Template& numberTemplate, float value, const Vector3& position,
                                       std::string_view prefix, std::string_view suffix, const Color& color)
{
    const SceneObject* prototype = PrototypeOf(numberTemplate);
    // Pointers to the parameters are fine here, because Show copies the texts and the colour
    // before this call returns.
    return prototype ? SpawnFrom(*prototype, value, position, &prefix, &suffix, &color) : nullptr;
}

FloatingNumber* FloatingNumbers::Spawn(const SceneObject& prototype, float value, const Vector3& position,
                                       std::string_view prefix, std::string_view suffix, const Color& color)
{
    return SpawnFrom(prototype, value, position, &prefix, &suffix, &color);
}

bool FloatingNumbers::Prewarm(const Template& numberTemplate)
{
    const SceneObject* prototype = PrototypeOf(numberTemplate);
    // Looking up the pool is what creates and fills it, so a later Spawn from the same prototype
    // finds it ready.
    return prototype && PoolFor(*prototype);
}

bool FloatingNumbers::Prewarm(const SceneObject& prototype)
{
    return PoolFor(prototype) != nullptr;
}
} // namespace Engine
