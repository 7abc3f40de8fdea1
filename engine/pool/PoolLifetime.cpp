/*
 * Counts down a lifetime each frame and, when it runs out, hands the pooled copy back to its pool,
 * or deactivates the owner when no pool has it spawned. Enabling and spawning both restart the
 * full countdown, so getting both for one spawn does no harm.
 */
#include "engine/pool/PoolLifetime.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{
static const auto registration = ComponentType<PoolLifetime>("PoolLifetime")
                                     .Field("lifetime", &PoolLifetime::lifetime)
                                     .Field("unscaledTime", &PoolLifetime::unscaledTime);

void PoolLifetime::OnEnable()
{
    OnSpawned();
}

void PoolLifetime::OnSpawned()
{
    _remaining = lifetime;
    _running = true;
}

void PoolLifetime::OnFrame()
{
    if (!_running) return;
    const FrameClock& clock = Clock();
    _remaining -= unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (_remaining > 0.0f) return;
    // Stopped first, so the countdown ends once whichever way the object goes.
    _running = false;
    // The component may sit on a child of the pooled copy: the copy's root carries the marker.
    const PooledObject* marker = Owner().GetComponentInParent<PooledObject>();
    ObjectPool* pool = marker ? marker->Pool() : nullptr;
    // Despawn refuses a copy that is not spawned, with a warning, so this asks first.
    if (pool && pool->IsSpawned(marker->Owner()))
        pool->Despawn(marker->Owner());
    else
        Owner().SetActive(false);
}
} // namespace Engine
