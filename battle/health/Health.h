#pragma once

#include "battle/health/DamageResult.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Kestrune::Core
{
// Floating-point hit points of whatever can be shot in the battle (every enemy). Not the framework
// kit's whole-number Loomwork::Gameplay::Health: the two share nothing.
//
// Every accepted change is told twice, first to the subscribers of the events, then as a broadcast to
// the components of the health's object and of the active objects below it (Component::OnMessage):
// "OnHealthChanged" with the new health (float), "OnDie" with no argument, "OnDamage" with the
// DamageResult. A lethal hit tells, in order: health changed, die, damage.
class Health : public Engine::Component
{
public:
    static constexpr std::string_view OnHealthChangedMessage = "OnHealthChanged";
    static constexpr std::string_view OnDamageMessage = "OnDamage";
    static constexpr std::string_view OnDieMessage = "OnDie";
    // Writes closer than this (hit points) to the current health are ignored, except one that takes a
    // living health to 0 or below.
    static constexpr float ChangeThreshold = 0.1f;

    // Upper bound of the health, hit points; editor-set.
    float maxHealth = 100.0f;
    // Health at creation, hit points (bounded by maxHealth only); editor-set.
    float initHealth = 100.0f;

    // The new health after each accepted change.
    Engine::Event<float> OnHealthChanged;
    // After each accepted hit (also one too small to change the health).
    Engine::Event<const DamageResult&> OnDamage;
    // At each change from alive to dead.
    Engine::Event<> OnDie;

    float CurrentHealth() const { return _currentHealth; }
    // Ignored when within ChangeThreshold of the current health; otherwise clamps to [0, maxHealth],
    // tells the change and dies when it reaches 0. A write above 0 revives silently.
    void SetCurrentHealth(float value);
    bool IsAlive() const { return _isAlive; }
    // false dies (events, health untouched); true revives silently; nothing when unchanged.
    void SetIsAlive(bool value);
    // Hits are refused while set.
    bool IsInvincible() const { return _isInvincible; }
    void SetIsInvincible(bool value) { _isInvincible = value; }

    // Applies one hit. A dead or invincible health refuses it, raising nothing (ActualDamage 0).
    DamageResult Damage(const DamageData& damageData);
    // Current over maximum health; no guard against a maximum of 0.
    float GetRatio() const { return _currentHealth / maxHealth; }

protected:
    void OnCreate() override;

private:
    void Die();

    bool _isInvincible = false;
    bool _isAlive = false;
    float _currentHealth = 0.0f;
};
} // namespace Kestrune::Core
