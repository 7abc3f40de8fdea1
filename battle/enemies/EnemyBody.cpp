/*
 * Gives a body part its death material when the Health's death broadcast reaches it, as Enemy does
 * for its own renderer through the OnDie event.
 */
#include "battle/enemies/EnemyBody.h"

#include "battle/health/Health.h"
#include "engine/animation/Renderer.h"
#include "engine/assets/TypeRegistry.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<EnemyBody>("EnemyBody")
                              .Field("skinnedMeshRenderer", &EnemyBody::skinnedMeshRenderer)
                              .Field("dieMaterial", &EnemyBody::dieMaterial);
} // namespace

bool EnemyBody::OnMessage(std::string_view message, const Engine::MessageArg& /*arg*/)
{
    // The same Health also broadcasts damage and health changes; those are reported as not
    // handled.
    if (message != Kestrune::Core::Health::OnDieMessage) return false;
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetSharedMaterial(dieMaterial);
    return true;
}
} // namespace Kestrune::World
