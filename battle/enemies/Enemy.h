#pragma once

#include "engine/animation/Material.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>

namespace Engine
{
class Animator;
class CapsuleCollider;
class FeedbackPlayer;
class Renderer;
class Rigidbody;
} // namespace Engine

namespace Kestrune::Core
{
class Health;
}

namespace Kestrune::World
{
// A target of the battle: walks straight along its own forward axis while the game is on and its Health
// lives; on death plays its death look, tells OnAnyEnemyDie, sinks 1 unit into the ground over 1 s after
// a 2 s wait (scaled time) and deactivates. Never destroyed; stays registered with the EnemyManager.
// Needs a Health on its own object (found when enabled if not set). Its capsule collider should carry the
// tag "Enemy" for the lose wall.
class Enemy : public Engine::Component
{
public:
    // Animator parameters set by name.
    static constexpr std::string_view SpeedParameter = "Speed";
    static constexpr std::string_view DamageParameter = "Damage";
    static constexpr std::string_view DieParameter = "Die";
    static constexpr std::string_view AnimationCountParameter = "AnimationCount";
    // Seconds of scaled time between the death and the start of the sinking.
    static constexpr float SinkDelay = 2.0f;
    // Seconds the sinking takes, and world units it goes down.
    static constexpr float SinkDuration = 1.0f;
    static constexpr float SinkDepth = 1.0f;

    // Money paid for the kill.
    int reward = 5;
    // Walking speed, world units per second.
    float speed = 5.0f;
    // Through which the physics reports the enemy's trigger contacts; no operation reads it.
    Engine::Ref<Engine::Rigidbody> rb;
    // The volume projectiles and the lose wall detect; off while the wave rises and after death.
    Engine::Ref<Engine::CapsuleCollider> capsuleCollider;
    Engine::Ref<Engine::Renderer> skinnedMeshRenderer;
    // The body's shared material after death.
    Engine::Material dieMaterial;
    Engine::Ref<Engine::Animator> animator;
    // The enemy's health; taken from its own object when enabled if empty.
    Engine::Ref<Kestrune::Core::Health> health;
    // Effects played at death; may be empty.
    Engine::Ref<Engine::FeedbackPlayer> dieFeedbacks;

    // Class-wide death notice, with the dying enemy. The reward is paid by the first subscriber (the
    // enemy manager), before any wave counts the kill.
    static inline Engine::Event<Enemy&> OnAnyEnemyDie;

    int Reward() const { return reward; }
    // Allows or stops walking; switching on also sets the animator's "Speed" to 1.
    void SetGameOn(bool value);
    bool IsGameOn() const { return _isGameOn; }
    // Switches the capsule collider on or off.
    void SetCollider(bool value);

    // "OnDamage" from the Health: a hit that does not kill sets the "Damage" trigger.
    bool OnMessage(std::string_view message, const Engine::MessageArg& arg) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void HandleDeath();
    Engine::Routine Sink();

    float _timer = 0.0f;
    bool _isGameOn = true;
    Engine::Ref<Kestrune::Core::Health> _subscribedHealth;
    std::uint64_t _dieSubscription = 0;
};
} // namespace Kestrune::World
