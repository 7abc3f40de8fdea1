#include "engine/pool/PooledObject.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{
// Registered so that cloning a pooled object copies the marker without a warning; it has no fields,
// so the copy's marker names no pool.
static const auto registration = ComponentType<PooledObject>("PooledObject");

bool PooledObject::IsSpawned() const
{
    const ObjectPool* pool = _pool.Get();
    return pool && pool->IsSpawned(Owner());
}

bool PooledObject::Despawn()
{
    ObjectPool* pool = _pool.Get();
    if (!pool)
    {
        Log::Warning("PooledObject on '" + Owner().Name() + "': it belongs to no pool; not despawned");
        return false;
    }
    return pool->Despawn(Owner());
}
} // namespace Engine
