/*
 * Swings a barrel towards a target a little each frame. The wanted angle is computed anew from the
 * enemy list, limited to the allowed turn, and approached at a capped speed; with no target it is
 * 0, which brings the barrel back by the same path.
 */
#include "battle/look/CannonLook.h"

#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<CannonLook>("CannonLook")
                              .Field("barrel", &CannonLook::barrel)
                              .Field("maxTurnDegrees", &CannonLook::maxTurnDegrees)
                              .Field("turnSpeed", &CannonLook::turnSpeed)
                              .Field("range", &CannonLook::range);
} // namespace

void CannonLook::OnStart()
{
    // Turns are applied on top of this authored pose.
    if (barrel) _restRotation = barrel->LocalRotation();
    _started = true;
}

float CannonLook::WantedTurn() const
{
    const EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return 0.0f;
    const Engine::Transform& self = GetTransform();
    const Engine::Vector3 at = self.Position();
    const Engine::Vector3 forward = self.Forward();
    const Engine::Vector3 right = self.Right();
    float nearest = range;
    float wanted = 0.0f;
    for (const Engine::Ref<Enemy>& ref : manager->AllEnemies())
    {
        const Enemy* enemy = ref.Get();
        if (!enemy || !enemy->Owner().ActiveInHierarchy()) continue;
        // An enemy without a health component counts as living.
        if (enemy->health && !enemy->health->IsAlive()) continue;
        const Engine::Vector3 to = enemy->GetTransform().Position() - at;
        const float ahead = Engine::Vector3::Dot(to, forward);
        // Distance is measured along the cannon's forward axis only, so a target far to the side
        // can still be the nearest. Narrowing the limit with each match leaves the closest one.
        if (ahead <= 0.0f || ahead >= nearest) continue;
        nearest = ahead;
        // A target 10 ahead and 2 to the right gives about 11.3 degrees; one 10 ahead and 10 to
        // the right gives 45, cut to 25 by the default limit.
        wanted = std::atan2(Engine::Vector3::Dot(to, right), ahead) * Engine::Mathf::Rad2Deg;
    }
    return std::clamp(wanted, -maxTurnDegrees, maxTurnDegrees);
}

void CannonLook::OnFrame()
{
    if (!_started || !barrel) return;
    const float step = turnSpeed * Engine::Clock().DeltaTime();
    const float wanted = WantedTurn();
    // At 120 degrees a second, a frame of 0.05 s moves the barrel by 6 degrees at most, without
    // overshooting.
    _turn += std::clamp(wanted - _turn, -step, step);
    barrel->SetLocalRotation(Engine::Quaternion::AngleAxis(_turn, Engine::Vector3::Up()) * _restRotation);
}
} // namespace Kestrune::World
