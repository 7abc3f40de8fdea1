#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine
{
class ObjectPool;
}

namespace Kestrune::Core
{
// The battle scene's pools: the projectiles the cannons fire and their impact effects.
class PoolManager : public Engine::Component
{
public:
    // The newest pool manager; null once it is freed (it lives and dies with its scene).
    static PoolManager* Instance() { return s_instance.Get(); }

    // Editor-set.
    Engine::Ref<Engine::ObjectPool> projectilePool;
    Engine::Ref<Engine::ObjectPool> projectileDieEffectPool;

    // Null when unset or freed.
    Engine::ObjectPool* ProjectilePool() const { return projectilePool.Get(); }
    Engine::ObjectPool* ProjectileDieEffectPool() const { return projectileDieEffectPool.Get(); }

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<PoolManager> s_instance;
};
} // namespace Kestrune::Core
