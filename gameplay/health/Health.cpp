/*
 * Keeps hit points and an alive flag, and reports changes both to listener components and through
 * events. Damage, Heal and Revive first write the number, then the flag, and only then announce
 * the action, so receivers of the action read the finished state.
 */
#include "gameplay/health/Health.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/Saturate.h"

#include <algorithm>
#include <cstdint>

namespace Loomwork::Gameplay
{
namespace
{
const auto registration = Engine::ComponentType<Health>("Loomwork.Gameplay.Health")
                              .Field("initHealth", &Health::initHealth)
                              .Field("maxHealth", &Health::maxHealth);
} // namespace

void Health::OnCreate()
{
    // Listeners are gathered once, so a component added later gets no notices. The starting values
    // are assigned directly, which raises no change events.
    std::vector<Engine::Component*> found;
    Owner().GetComponentsInChildren(found, false);
    _healthListeners.clear();
    for (Engine::Component* c : found)
        if (dynamic_cast<IHealthListener*>(c)) _healthListeners.emplace_back(c);
    _isAlive = true;
    _currentHealth = initHealth;
}

// The cast result needs no null test because OnCreate stores only components that passed the same
// cast. Those destroyed since yield null and are skipped.
template <class F> void Health::ForEachListener(F&& call)
{
    for (const auto& ref : _healthListeners)
        if (Engine::Component* c = ref.Get()) call(*dynamic_cast<IHealthListener*>(c));
}

void Health::WriteHealth(int value)
{
    if (value == _currentHealth) return;
    _currentHealth = value;
    OnHealthChanged.Invoke(value);
}

void Health::WriteAlive(bool value)
{
    if (value == _isAlive) return;
    _isAlive = value;
    OnIsAliveChanged.Invoke(value);
}

// Returns true only when the target survives. A hit of 30 on 20 gives max(0, -10) = 0, clears the
// flag and goes to Die.
bool Health::Damage(const DamageData& damageData)
{
    if (!_isAlive) return false;
    // In 64 bits: a large negative hit (a heal in disguise) must not wrap round to a kill.
    const int next = Modules::Shared::SaturateToInt(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(_currentHealth) - damageData.DamageAmount()));
    WriteHealth(next);
    WriteAlive(next > 0);
    if (_isAlive)
    {
        OnDamage.Invoke(damageData);
        ForEachListener([&](IHealthListener& l) { l.OnDamage(damageData); });
        return true;
    }
    Die(damageData);
    return false;
}

void Health::Die(const DamageData& data)
{
    // Already false when coming from Damage, so no second change event is raised.
    WriteAlive(false);
    ForEachListener([&](IHealthListener& l) { l.OnDie(data); });
    OnDie.Invoke(data);
}

void Health::Revive()
{
    WriteHealth(maxHealth);
    WriteAlive(true);
    ForEachListener([](IHealthListener& l) { l.OnRevive(); });
    OnRevive.Invoke();
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires. Healing 20
// at 90 of 100 stores 100, yet listeners receive 20.
bool Health::Heal(int healAmount)
{
    if (!_isAlive) return false;
    // In 64 bits: a large heal must not wrap round to a negative sum and leave 0.
    const int next = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(_currentHealth) + healAmount, 0, std::max(0, maxHealth)));
    WriteHealth(next);
    WriteAlive(next > 0);
    ForEachListener([&](IHealthListener& l) { l.OnHeal(healAmount); });
    OnHeal.Invoke(healAmount);
    return true;
}
} // namespace Loomwork::Gameplay
