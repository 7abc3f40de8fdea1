#pragma once

#include "engine/storage/SaveStore.h"

#include <optional>

namespace Loomwork::Modules::Shared
{
// Makes the saves of its lifetime one commit of the current runtime's save store (nothing without
// a runtime). Joins an outer batch, such as the framework's save. Keep it on the stack of one call.
class SaveBatch
{
public:
    SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    std::optional<Engine::SaveStore::Batch> _batch;
};
} // namespace Loomwork::Modules::Shared
