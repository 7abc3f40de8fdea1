#include "modules/shared/SaveBatch.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"

namespace Loomwork::Modules::Shared
{
SaveBatch::SaveBatch()
{
    // Silent without a runtime: the values' own saves report that.
    if (Engine::Runtime::HasCurrent())
        _batch.emplace(Engine::Runtime::Current().Service<Engine::Storage>().Saves());
}
} // namespace Loomwork::Modules::Shared
