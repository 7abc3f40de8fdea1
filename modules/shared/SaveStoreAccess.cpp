/*
 * Finds the current runtime's save store for the value classes and builds their keys. A missing
 * runtime is reported as a warning and a false result, so callers can carry on with their
 * defaults.
 */
#include "modules/shared/SaveStoreAccess.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

namespace Loomwork::Modules::Shared
{
// `user` is read only during the call, so callers can pass a temporary string.
bool SaveStoreAccess::TryGetSaveStore(std::string_view user, Engine::SaveStore*& store)
{
    store = nullptr;
    if (!Engine::Runtime::HasCurrent())
    {
        Engine::Log::Warning(fmt::format("{}: no engine runtime, so no save store to use", user));
        return false;
    }
    store = &Engine::Runtime::Current().Service<Engine::Storage>().Saves();
    return true;
}

std::string SaveStoreAccess::Key(std::string_view prefix, std::string_view identifier)
{
    std::string key;
    key.reserve(prefix.size() + identifier.size());
    key.append(prefix).append(identifier);
    return key;
}
} // namespace Loomwork::Modules::Shared
