#include "engine/storage/Storage.h"

namespace Engine
{
bool Storage::Open(const std::filesystem::path& dataDir)
{
    _dataDir = dataDir;
    // Both are tried even when the first fails: each keeps what it can.
    const bool saves = _saves.Open(dataDir);
    const bool preferences = _preferences.Open(dataDir);
    return saves && preferences;
}

void Storage::OpenReadOnly(const std::filesystem::path& dataDir)
{
    _dataDir = dataDir;
    _saves.OpenReadOnly(dataDir);
    _preferences.OpenReadOnly(dataDir);
}
} // namespace Engine
