#pragma once

#include "engine/storage/SaveStore.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::Shared
{
// The save store the progress modules read and write: the current runtime's Storage service.
class SaveStoreAccess
{
public:
    // False, with a warning naming `user`, when no runtime is current (a value then neither loads
    // nor saves). The store lives as long as that runtime: do not keep the pointer.
    static bool TryGetSaveStore(std::string_view user, Engine::SaveStore*& store);

    // `prefix` followed directly by `identifier`, no separator ("CurrentWalletValue" + "Money").
    static std::string Key(std::string_view prefix, std::string_view identifier);
};
} // namespace Loomwork::Modules::Shared
