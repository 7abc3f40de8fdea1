/*
 * Returns projectiles that reach the volume to their pool, using the pool manager found once at
 * start and asking it for the pool at each contact.
 */
#include "battle/cannons/ProjectileShredder.h"

#include "battle/cannons/PoolManager.h"
#include "battle/cannons/Projectile.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<ProjectileShredder>("ProjectileShredder");
} // namespace

void ProjectileShredder::OnStart()
{
    _poolManager = Kestrune::Core::PoolManager::Instance();
}

void ProjectileShredder::OnTriggerEntered(Engine::Collider& other)
{
    if (!other.Owner().CompareTag(Projectile::ProjectileTag)) return;
    Kestrune::Core::PoolManager* pools = _poolManager.Get();
    Engine::ObjectPool* pool = pools ? pools->ProjectilePool() : nullptr;
    // Without a manager or a pool the projectile simply flies on, since Projectile itself ignores
    // contact with a shredder.
    if (pool) pool->Despawn(other.Owner());
}
} // namespace Kestrune::World
