#pragma once

#include "engine/scene/Component.h"
#include "gameplay/health/IHealthListener.h"

namespace Loomwork::Gameplay
{
class Health;

// Debug tool: hits, heals and revives the kit Health of its object with keys (D, H, V) and logs
// every notice it gets as a listener, so the kit can be tried headless from a scenario.
class HealthTester : public Engine::Component, public IHealthListener
{
public:
    // Hit points of one hit (key D) and of one heal (key H).
    int damageAmount = 30;
    int healAmount = 20;

    void OnDamage(const DamageData& data) override;
    void OnDie(const DamageData& data) override;
    void OnRevive() override;
    void OnHeal(int amount) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Component> _health;
    Health* TargetHealth() const;
};
} // namespace Loomwork::Gameplay
