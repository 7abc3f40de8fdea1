/*
 * Makes the scene's pool manager reachable through Instance, where projectiles and the shredder
 * look up their pools.
 */
#include "battle/cannons/PoolManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/pool/ObjectPool.h"

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<PoolManager>("PoolManager")
                              .Field("projectilePool", &PoolManager::projectilePool)
                              .Field("projectileDieEffectPool", &PoolManager::projectileDieEffectPool);
} // namespace

void PoolManager::OnCreate()
{
    // A manager created later replaces this one.
    s_instance = this;
}
} // namespace Kestrune::Core
