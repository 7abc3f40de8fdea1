#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kestrune::Core
{
class PoolManager;
}

namespace Kestrune::World
{
// A trigger volume beyond the lanes: hands every collider tagged "Projectile" that enters it back to the
// projectile pool at once. Other colliders are ignored.
class ProjectileShredder : public Engine::Component
{
protected:
    void OnStart() override;
    void OnTriggerEntered(Engine::Collider& other) override;

private:
    Engine::Ref<Kestrune::Core::PoolManager> _poolManager;
};
} // namespace Kestrune::World
