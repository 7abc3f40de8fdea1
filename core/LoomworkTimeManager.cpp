/*
 * Publishes the component set up last as the shared instance and hands time scale requests to the
 * engine clock without checking them here.
 */
#include "core/LoomworkTimeManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Loomwork::Core
{
namespace
{
const auto registration = Engine::ComponentType<LoomworkTimeManager>("LoomworkTimeManager");
} // namespace

void LoomworkTimeManager::Setup(LoomworkManager&)
{
    s_instance = this;
}

void LoomworkTimeManager::SetTimeScale(float newTimeScale)
{
    Engine::Clock().SetTimeScale(newTimeScale);
}
} // namespace Loomwork::Core
