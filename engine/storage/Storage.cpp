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
} // namespace Engine
