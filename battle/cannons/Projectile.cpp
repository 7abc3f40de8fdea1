/*
 * Launches a projectile and resolves its first contact. Shoot overwrites what an earlier flight
 * left behind, then leaves the movement to the rigid body's velocity. OnTriggerEntered shows the
 * impact, switches the object off and only then deals the damage.
 */
#include "battle/cannons/Projectile.h"

#include "battle/cannons/PoolManager.h"
#include "battle/cannons/ProjectileShredder.h"
#include "battle/health/Health.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "modules/sound/SoundData.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<Projectile>("Projectile")
                              .Field("rb", &Projectile::rb)
                              .Field("dieSound", &Projectile::dieSound);
} // namespace

void Projectile::Shoot(const Engine::Vector3& spawnPoint, const Engine::Vector3& direction, float speed,
                       int damageAmount)
{
    _spawnPoint = spawnPoint;
    _direction = direction;
    _speed = speed;
    _damageAmount = damageAmount;
    Engine::Transform& t = GetTransform();
    t.SetPosition(spawnPoint);
    // A zero direction gives nothing to look along, so the former rotation stays; the velocity
    // below is then zero too.
    if (direction.SqrMagnitude() > 0.0f) t.SetRotation(Engine::Quaternion::LookRotation(direction));
    _isAlive = true;
    if (rb) rb->velocity = direction * speed;
}

void Projectile::OnTriggerEntered(Engine::Collider& other)
{
    // The shredder hands the projectile back itself; a miss makes no impact.
    if (other.Owner().GetComponent<ProjectileShredder>()) return;
    // Touching two things in one physics step, the projectile hits only the first.
    if (!Owner().ActiveSelf()) return;
    const Engine::Vector3 position = GetTransform().Position();
    if (auto* pools = Kestrune::Core::PoolManager::Instance())
        if (Engine::ObjectPool* effects = pools->ProjectileDieEffectPool()) effects->Spawn(position);
    if (dieSound) dieSound->Play();
    _isAlive = false;
    // Switched off before the damage is dealt, so the ActiveSelf check above also turns away a
    // contact that arrives after this one.
    Owner().SetActive(false);
    // Health limits the damage to what is left: a shot of 3 against 2 hit points takes 2 and
    // kills.
    if (auto* health = other.Owner().GetComponentInParent<Kestrune::Core::Health>())
        health->Damage(Kestrune::Core::DamageData(static_cast<float>(_damageAmount), &GetTransform()));
}
} // namespace Kestrune::World
