#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/health/DamageData.h"
#include "gameplay/health/IHealthListener.h"

#include <vector>

namespace Loomwork::Gameplay
{
// The framework's whole-number hit points. Tells of every change through its events and through
// direct calls on the IHealthListener components found on its object and active descendants at
// creation (that list is fixed from then on). Within Damage the event comes before the listeners;
// within death, revival and heal the listeners come first.
class Health : public Engine::Component
{
public:
    // Health at creation.
    int initHealth = 100;
    // Upper bound for heals and revives.
    int maxHealth = 100;

    Engine::Event<int> OnHealthChanged;
    Engine::Event<bool> OnIsAliveChanged;
    Engine::Event<const DamageData&> OnDie;
    Engine::Event<const DamageData&> OnDamage;
    Engine::Event<> OnRevive;
    Engine::Event<int> OnHeal;

    int MaxHealth() const { return maxHealth; }
    int CurrentHealth() const { return _currentHealth; }
    bool IsAlive() const { return _isAlive; }

    // True while still alive after the hit; false when refused (dead) or killed. There is no upper
    // bound: a negative amount can lift the health above the maximum.
    bool Damage(const DamageData& damageData);
    // Adds `healAmount`, clamped to [0, maxHealth]; false when refused (dead).
    bool Heal(int healAmount);
    // Back to the full maximum, alive, whatever the state.
    void Revive();
    // Sets the maximum; the current health is not adjusted.
    void SetMaxHealth(int newMaxHealth) { maxHealth = newMaxHealth; }
    // Current over maximum (infinite or undefined for a maximum of 0).
    float GetHealthRatio() const
    {
        return static_cast<float>(_currentHealth) / static_cast<float>(maxHealth);
    }

protected:
    void OnCreate() override;

private:
    void WriteHealth(int value);
    void WriteAlive(bool value);
    void Die(const DamageData& data);
    template <class F> void ForEachListener(F&& call);

    std::vector<Engine::Ref<Engine::Component>> _healthListeners;
    int _currentHealth = 0;
    bool _isAlive = true;
};
} // namespace Loomwork::Gameplay
