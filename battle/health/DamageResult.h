#pragma once

#include "battle/health/DamageData.h"

namespace Kestrune::Core
{
// The answer of Health::Damage to one hit.
struct DamageResult
{
    // The hit, copied unchanged.
    Kestrune::Core::DamageData DamageData;
    // The health is dead after the hit, or was dead before it.
    bool IsDead = false;
    // Always false in what Damage returns; kept for listeners that read it.
    bool Damaged = false;
    // Hit points the hit was allowed to take: the smaller of the health before it and the amount; 0 when
    // the hit was refused.
    float ActualDamage = 0.0f;
};
} // namespace Kestrune::Core
