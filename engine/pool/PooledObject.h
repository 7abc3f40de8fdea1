#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class ObjectPool;

// Marks a copy made by an ObjectPool: the pool attaches one to the root of every copy it makes.
// A clone of a pooled object gets an empty marker and belongs to no pool.
class PooledObject final : public Component
{
public:
    // The pool that made this object; null when the pool is gone or the object was cloned.
    ObjectPool* Pool() const { return _pool.Get(); }
    // Out of the pool, in use.
    bool IsSpawned() const;
    // Hands the object back to its pool (see ObjectPool::Despawn); false, with a warning, when it
    // has no pool or is not spawned.
    bool Despawn();

private:
    friend class ObjectPool;
    Ref<ObjectPool> _pool;
    std::uint32_t _index = 0;
};
} // namespace Engine
