#include "battle/health/Health.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<Health>("Health")
                              .Field("maxHealth", &Health::maxHealth)
                              .Field("initHealth", &Health::initHealth);
} // namespace

void Health::OnCreate()
{
    // Only the upper bound applies here: a health made at 0 or below starts dead, without a death.
    _currentHealth = std::min(initHealth, maxHealth);
    _isAlive = _currentHealth > 0.0f;
}

void Health::SetCurrentHealth(float value)
{
    if (std::isnan(value))
    {
        Engine::Log::Warning("Health on \"" + Owner().Name() + "\": refused a write of NaN");
        return;
    }
    // The threshold compares the value asked for, before clamping. A write that takes a living health to
    // 0 or below always applies: otherwise a remainder under the threshold could never be shot away.
    const bool lethal = value <= 0.0f && _currentHealth > 0.0f;
    if (!lethal && std::fabs(_currentHealth - value) < ChangeThreshold) return;
    if (value < 0.0f)
        value = 0.0f;
    else if (value > maxHealth)
        value = maxHealth;
    _currentHealth = value;
    OnHealthChanged.Invoke(_currentHealth);
    Owner().Broadcast(OnHealthChangedMessage, _currentHealth);
    const bool alive = _currentHealth > 0.0f;
    if (alive == _isAlive) return;
    _isAlive = alive;
    if (!alive) Die();
}

void Health::SetIsAlive(bool value)
{
    if (value == _isAlive) return;
    _isAlive = value;
    if (!value) Die();
}

void Health::Die()
{
    OnDie.Invoke();
    Owner().Broadcast(OnDieMessage);
}

DamageResult Health::Damage(const DamageData& damageData)
{
    DamageResult result;
    result.DamageData = damageData;
    if (!_isAlive)
    {
        result.IsDead = true;
        return result;
    }
    if (_isInvincible) return result;
    if (std::isnan(damageData.DamageAmount))
    {
        Engine::Log::Warning("Health on \"" + Owner().Name() + "\": refused a hit of NaN");
        return result;
    }
    const float actual = _currentHealth < damageData.DamageAmount ? _currentHealth : damageData.DamageAmount;
    SetCurrentHealth(_currentHealth - actual);
    result.IsDead = !_isAlive;
    result.ActualDamage = actual;
    OnDamage.Invoke(result);
    Owner().Broadcast(OnDamageMessage, result);
    return result;
}
} // namespace Kestrune::Core
