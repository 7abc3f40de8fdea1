/*
 * Tests each frame whether the character touches ground and turns the change from airborne to
 * grounded into one Land() call. It also registers the tunable fields and finds the Health to use.
 */
#include "gameplay/character/Character.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Loomwork::Gameplay
{
namespace
{
const auto registration = Engine::ComponentType<Character>("Character")
                              .Field("moveSpeed", &Character::moveSpeed)
                              .Field("rotateSpeed", &Character::rotateSpeed)
                              .Field("groundLayer", &Character::groundLayer)
                              .Field("feetRadius", &Character::feetRadius)
                              .Field("gravity", &Character::gravity)
                              .Field("health", &Character::health);
} // namespace

// An assigned reference wins; the lookup only fills an empty one and may leave it null.
void Character::OnCreate()
{
    if (!health) health = Owner().GetComponent<Health>();
}

Health* Character::GetHealth()
{
    return health.Get();
}

void Character::OnFrame()
{
    // An empty mask skips the physics query and counts as airborne.
    const bool groundedNow =
        groundLayer != 0 && Engine::Physics::CheckSphere(GetTransform().Position(), feetRadius, groundLayer);
    SetGrounded(groundedNow);
}

void Character::SetGrounded(bool grounded)
{
    if (grounded == _isGrounded) return;
    // Land() runs before the flag changes, so an override still sees IsGrounded() return false.
    if (grounded) Land();
    _isGrounded = grounded;
}

void Character::Land()
{
    Engine::Log::Info("Land");
}
} // namespace Loomwork::Gameplay
