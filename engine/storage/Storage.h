#pragma once

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"

#include <filesystem>

namespace Engine
{
// The per-runtime pair of stores (Runtime::Service<Storage>()). Both keep values in memory until
// Open points them at a data folder, so tests never touch the player's files.
class Storage
{
public:
    // Opens both stores in `dataDir` (for the command: DataDirectory::Resolve(its --data-dir)).
    // True when both reach their files; otherwise the stores warned and keep to memory.
    bool Open(const std::filesystem::path& dataDir);
    // Reads both stores of `dataDir` and never writes there: every save of the run stays in memory.
    void OpenReadOnly(const std::filesystem::path& dataDir);

    // The folder last given to Open; empty before.
    const std::filesystem::path& DataDir() const { return _dataDir; }
    SaveStore& Saves() { return _saves; }
    PreferenceStore& Preferences() { return _preferences; }

private:
    std::filesystem::path _dataDir;
    SaveStore _saves;
    PreferenceStore _preferences;
};
} // namespace Engine
