/*
 * Hands out the listed objects in rotation through one index that only TakeNext moves; despawning
 * checks membership and deactivates without touching that index.
 */
#include "modules/pool/SimplePool.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

namespace Loomwork::Modules::PoolSystem
{
namespace
{
const auto registration =
    Engine::ComponentType<SimplePool>("SimplePool").Field("pooledObjects", &SimplePool::pooledObjects);
} // namespace

Engine::SceneObject* SimplePool::TakeNext()
{
    if (pooledObjects.empty())
    {
        Engine::Log::Warning(
            fmt::format("SimplePool on '{}': no pooled objects to hand out", Owner().Name()));
        return nullptr;
    }
    // The list may have been shortened since the last call.
    if (_currentIndex < 0 || static_cast<std::size_t>(_currentIndex) >= pooledObjects.size())
        _currentIndex = 0;
    // Null when the object has been destroyed; the turn still moves on, so the next call tries the
    // following entry.
    Engine::SceneObject* next = pooledObjects[static_cast<std::size_t>(_currentIndex)].Get();
    // With 3 objects, handing out index 2 raises it to 3, which wraps to 0.
    if (static_cast<std::size_t>(++_currentIndex) >= pooledObjects.size()) _currentIndex = 0;
    return next;
}

bool SimplePool::Contains(const Engine::SceneObject& object) const
{
    for (const auto& pooled : pooledObjects)
        if (pooled.Get() == &object) return true;
    return false;
}

bool SimplePool::Despawn(Engine::SceneObject& object)
{
    // An object from outside the pool keeps its active state.
    if (!Contains(object)) return false;
    object.SetActive(false);
    return true;
}

void SimplePool::DespawnAll()
{
    for (const auto& pooled : pooledObjects)
        if (Engine::SceneObject* object = pooled.Get()) object->SetActive(false);
}
} // namespace Loomwork::Modules::PoolSystem
