#pragma once

#include "core/ISetup.h"
#include "engine/scene/Component.h"
#include "modules/savevalues/BaseSaveValue.h"

#include <vector>

namespace Loomwork::Modules::SaveValueSystem
{
// The saved-settings service: sets up every listed value (each announces its loaded value) when the
// framework starts its services and saves the changed ones at the framework's save. It has no
// Instance: users hold the value assets themselves. A value not listed is never loaded or saved.
// A null entry (a scene set-up fault) is skipped with a warning at Setup.
class SaveValueManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    // Any mix of the three kinds, set up and saved in this order. Assets live for the whole run.
    std::vector<BaseSaveValue*> saveValues;

    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Save() on each entry, as one store batch.
    void Save() override;
};
} // namespace Loomwork::Modules::SaveValueSystem
