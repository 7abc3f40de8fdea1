/*
 * Adds up frame time and destroys its object once the lifetime is reached, asking only once even
 * if further frames run before the object goes.
 */
#include "battle/look/EffectLifetime.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Kestrune::World
{
namespace
{
const auto registration =
    Engine::ComponentType<EffectLifetime>("EffectLifetime").Field("lifetime", &EffectLifetime::lifetime);
} // namespace

void EffectLifetime::OnFrame()
{
    _age += Engine::Clock().DeltaTime();
    if (_age >= lifetime && !Owner().IsDestroyRequested()) Engine::Destroy(Owner());
}
} // namespace Kestrune::World
