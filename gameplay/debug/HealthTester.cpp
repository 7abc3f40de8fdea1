/*
 * Drives a Health from the keyboard and logs what comes back. Key presses call Health, which
 * notifies its listeners during the same call, so a log line appears before the next key is
 * checked.
 */
#include "gameplay/debug/HealthTester.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/health/Health.h"

namespace Loomwork::Gameplay
{
namespace
{
const auto registration = Engine::ComponentType<HealthTester>("HealthTester")
                              .Field("damageAmount", &HealthTester::damageAmount)
                              .Field("healAmount", &HealthTester::healAmount);
} // namespace

void HealthTester::OnCreate()
{
    _health = Owner().GetComponent<Health>();
}

// The unchecked downcast holds because OnCreate is the only writer of _health and stores nothing
// but a Health there.
Health* HealthTester::TargetHealth() const
{
    return static_cast<Health*>(_health.Get());
}

void HealthTester::OnFrame()
{
    Health* health = TargetHealth();
    if (!health) return;
    const Engine::Input& input = Engine::Runtime::Current().Service<Engine::Input>();
    // The three tests are independent and run in this order, so D and V pressed in one frame hit
    // first and revive afterwards. The tester's own Transform is given as the source of the hit.
    if (input.WasKeyPressed(Engine::Key::D)) health->Damage(DamageData(damageAmount, &GetTransform()));
    if (input.WasKeyPressed(Engine::Key::H)) health->Heal(healAmount);
    if (input.WasKeyPressed(Engine::Key::V)) health->Revive();
}

// Health stores the new value before it notifies, so this prints what remains: a hit of 30 on 100
// logs "took 30: 70 left".
void HealthTester::OnDamage(const DamageData& data)
{
    const Health* health = TargetHealth();
    Engine::Log::Info("Kit health took " + std::to_string(data.DamageAmount()) + ": " +
                      std::to_string(health ? health->CurrentHealth() : 0) + " left");
}

// A killing hit arrives here alone, without an OnDamage notice before it.
void HealthTester::OnDie(const DamageData& data)
{
    Engine::Log::Info("Kit health died from a hit of " + std::to_string(data.DamageAmount()));
}

void HealthTester::OnRevive()
{
    Engine::Log::Info("Kit health revived");
}

// The amount is the one requested, not the one gained: healing 20 at 90 of 100 logs "healed 20:
// 100 now".
void HealthTester::OnHeal(int amount)
{
    const Health* health = TargetHealth();
    Engine::Log::Info("Kit health healed " + std::to_string(amount) + ": " +
                      std::to_string(health ? health->CurrentHealth() : 0) + " now");
}
} // namespace Loomwork::Gameplay
