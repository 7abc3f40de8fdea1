#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace Kestrune::Core
{
// What one hit on the battle's Health carries. A different type from the framework kit's whole-number
// damage record; the two never convert.
struct DamageData
{
    DamageData() = default;
    DamageData(float damageAmount, Engine::Transform* damageSource)
        : DamageAmount(damageAmount), DamageSource(damageSource)
    {
    }

    // Hit points the hit tries to take; a negative amount heals.
    float DamageAmount = 0.0f;
    // What dealt the hit (the projectile); reads null once that object is freed.
    Engine::Ref<Engine::Transform> DamageSource;
};
} // namespace Kestrune::Core
