#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace Loomwork::Gameplay
{
// A hit on the kit's whole-number health. Not convertible to or from the battle's damage record.
class DamageData
{
public:
    explicit DamageData(int damageAmount) : _damageAmount(damageAmount) {}
    DamageData(int damageAmount, Engine::Transform* source) : _damageAmount(damageAmount), _source(source) {}
    DamageData(int damageAmount, Engine::Transform* source, const Engine::Vector3& damagePoint)
        : _damageAmount(damageAmount), _source(source), _damagePoint(damagePoint)
    {
    }

    // Hit points the hit takes.
    int DamageAmount() const { return _damageAmount; }
    // What dealt the hit; null when none was given or it has been destroyed since.
    Engine::Transform* Source() const { return _source.Get(); }
    // Where the hit landed, in world units.
    Engine::Vector3 DamagePoint() const { return _damagePoint; }

private:
    int _damageAmount;
    Engine::Ref<Engine::Transform> _source;
    Engine::Vector3 _damagePoint;
};
} // namespace Loomwork::Gameplay
