#pragma once

#include "gameplay/health/DamageData.h"

namespace Loomwork::Gameplay
{
class Health;

// Called directly by a kit Health on its object or above it, found when the health is created.
class IHealthListener
{
public:
    virtual ~IHealthListener() = default;
    virtual void OnDamage(const DamageData& data) = 0;
    virtual void OnDie(const DamageData& data) = 0;
    virtual void OnRevive() = 0;
    virtual void OnHeal(int healAmount) = 0;
};

// Something that can be hit and hands out its kit health.
class IDamageable
{
public:
    virtual ~IDamageable() = default;
    virtual Health* GetHealth() = 0;
    virtual void Damage(const DamageData& damageData) = 0;
};
} // namespace Loomwork::Gameplay
