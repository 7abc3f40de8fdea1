/*
 * Walks an enemy forward and takes it through hits and death. OnEnable registers it with the enemy
 * manager and subscribes HandleDeath to its Health, and OnDisable takes the subscription back.
 * OnFrame moves it while the game is on and the health lives. Hits arrive as a message in
 * OnMessage, death through the OnDie event, and HandleDeath ends by starting the Sink routine.
 */
#include "battle/enemies/Enemy.h"

#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Renderer.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitForTween.h"

#include <any>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<Enemy>("Enemy")
                              .Field("reward", &Enemy::reward)
                              .Field("speed", &Enemy::speed)
                              .Field("rb", &Enemy::rb)
                              .Field("capsuleCollider", &Enemy::capsuleCollider)
                              .Field("skinnedMeshRenderer", &Enemy::skinnedMeshRenderer)
                              .Field("dieMaterial", &Enemy::dieMaterial)
                              .Field("animator", &Enemy::animator)
                              .Field("health", &Enemy::health)
                              .Field("dieFeedbacks", &Enemy::dieFeedbacks);
} // namespace

void Enemy::OnEnable()
{
    if (EnemyManager* manager = EnemyManager::Instance())
        manager->RegisterEnemy(*this);
    else
        Engine::Log::Warning("Enemy \"" + Owner().Name() +
                             "\": the scene has no EnemyManager; no reward is paid");
    if (!health) health = Owner().GetComponent<Kestrune::Core::Health>();
    if (!health)
    {
        Engine::Log::Warning("Enemy \"" + Owner().Name() + "\" has no Health; it cannot die");
        return;
    }
    // Remembered apart from the public health field, which can be reassigned while the enemy is
    // enabled.
    _subscribedHealth = health;
    _dieSubscription = health->OnDie.Subscribe([this] { HandleDeath(); });
}

void Enemy::OnDisable()
{
    // The health may have been replaced meanwhile: leave the one subscribed to.
    if (Kestrune::Core::Health* h = _subscribedHealth.Get()) h->OnDie.Unsubscribe(_dieSubscription);
    // Cleared so that, if the next enabling finds no Health, the OnDisable after it has nothing to
    // unsubscribe.
    _subscribedHealth.Reset();
    _dieSubscription = 0;
}

void Enemy::OnStart()
{
    SetGameOn(true);
}

void Enemy::SetGameOn(bool value)
{
    _isGameOn = value;
    if (value && animator) animator->SetFloat(SpeedParameter, 1.0f);
}

void Enemy::SetCollider(bool value)
{
    if (capsuleCollider) capsuleCollider->SetEnabled(value);
}

void Enemy::OnFrame()
{
    if (!_isGameOn || !health || !health->IsAlive()) return;
    Engine::Transform& t = GetTransform();
    // Scaled by the frame time, so the pace does not depend on the frame rate: at speed 5 a frame
    // of 0.02 s moves the enemy 0.1 units.
    t.Translate(t.Forward() * (speed * Engine::Clock().DeltaTime()));
}

void Enemy::HandleDeath()
{
    if (animator)
    {
        // Set before the trigger, so the number is already in place when "Die" takes effect.
        animator->SetInteger(AnimationCountParameter, Engine::Runtime::Current().Rng().Range(0, 2));
        animator->SetTrigger(DieParameter);
    }
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetSharedMaterial(dieMaterial);
    // The body stays for the 2 s wait and the 1 s sinking; with the collider off it neither stops
    // projectiles nor sets off the lose wall meanwhile.
    SetCollider(false);
    OnAnyEnemyDie.Invoke(*this);
    if (dieFeedbacks) dieFeedbacks->Play();
    // A listener of the death may have switched the enemy off; a routine needs an active object.
    if (Owner().ActiveInHierarchy()) StartRoutine(Sink());
}

Engine::Routine Enemy::Sink()
{
    co_await Engine::WaitSeconds{SinkDelay};
    Engine::Transform& t = GetTransform();
    // The target is taken from the height after the wait, not at death: from y = 0.5 the body
    // sinks to -0.5.
    co_await Engine::WaitForTween{Engine::Tweens::MoveY(t, t.Position().y - SinkDepth, SinkDuration)};
    Owner().SetActive(false);
}

bool Enemy::OnMessage(std::string_view message, const Engine::MessageArg& arg)
{
    if (message != Kestrune::Core::Health::OnDamageMessage) return false;
    const auto* result = std::any_cast<Kestrune::Core::DamageResult>(&arg);
    // The pointer form of any_cast gives null for an argument of another type, which then causes
    // no animation. On a killing hit Health runs OnDie before it broadcasts the damage, so without
    // the IsDead test "Damage" would be triggered after "Die".
    if (result && !result->IsDead && animator) animator->SetTrigger(DamageParameter);
    return true;
}
} // namespace Kestrune::World
