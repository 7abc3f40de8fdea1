#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine
{
class Rigidbody;
}

namespace Loomwork::Modules::SoundSystem
{
class SoundData;
}

namespace Kestrune::World
{
// A cannon's shot, on the projectile template (with a rigid body and a collider; the object is tagged
// "Projectile"). Once shot the physics moves it; no per-frame code runs. Its first trigger contact plays
// the impact effect and sound, switches the projectile off and deals its damage to the Health of what
// it touched, if any. A shredder volume is not a contact: the shredder takes the projectile back to its
// pool without an impact. A projectile that switched itself off stays spawned; its pool reclaims it.
class Projectile : public Engine::Component
{
public:
    static constexpr std::string_view ProjectileTag = "Projectile";

    // Moves the projectile; editor-set.
    Engine::Ref<Engine::Rigidbody> rb;
    // Played on impact; editor-set, may be null.
    Loomwork::Modules::SoundSystem::SoundData* dieSound = nullptr;

    // Places the projectile at `spawnPoint` facing `direction` and sends it at `speed` world units per
    // second (direction x speed); it will deal `damageAmount` hit points.
    void Shoot(const Engine::Vector3& spawnPoint, const Engine::Vector3& direction, float speed,
               int damageAmount);
    int DamageAmount() const { return _damageAmount; }
    bool IsAlive() const { return _isAlive; }

protected:
    void OnTriggerEntered(Engine::Collider& other) override;

private:
    bool _isAlive = false;
    Engine::Vector3 _spawnPoint;
    Engine::Vector3 _direction;
    float _speed = 0.0f;
    int _damageAmount = 0;
};
} // namespace Kestrune::World
