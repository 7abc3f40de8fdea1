/*
 * Drives a list of saved values in array order. Setup has each one load itself; Save passes the
 * request on and leaves it to each value's own flag whether anything is written. Both skip null
 * entries, but only Setup reports them.
 */
#include "modules/savevalues/SaveValueManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/SaveBatch.h"

#include <fmt/format.h>

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
const auto registration = Engine::ComponentType<SaveValueManager>("SaveValueManager")
                              .Field("saveValues", &SaveValueManager::saveValues);
} // namespace

void SaveValueManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    for (std::size_t i = 0; i < saveValues.size(); ++i)
    {
        if (saveValues[i])
            saveValues[i]->Setup();
        else
            Engine::Log::Warning(fmt::format(
                "SaveValueManager on '{}': saveValues entry {} is empty and is skipped", Owner().Name(), i));
    }
}

void SaveValueManager::Save()
{
    // Has to be a named local: it must outlive the loop for the writes to form one commit.
    const Shared::SaveBatch batch;
    for (BaseSaveValue* value : saveValues)
        if (value) value->Save();
}
} // namespace Loomwork::Modules::SaveValueSystem
