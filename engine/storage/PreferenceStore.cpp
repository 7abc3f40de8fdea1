/*
 * Stores integers by handing each call to one store file with the Int tag, so a value under
 * another tag reads as the default.
 */
#include "engine/storage/PreferenceStore.h"

namespace Engine
{
PreferenceStore::PreferenceStore() : _file("Preference store") {}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir) : PreferenceStore()
{
    Open(dataDir);
}

bool PreferenceStore::Open(const std::filesystem::path& dataDir)
{
    return _file.Open(dataDir, FileName);
}

bool PreferenceStore::OpenReadOnly(const std::filesystem::path& dataDir)
{
    return _file.OpenReadOnly(dataDir, FileName);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    std::int64_t payload = 0;
    // The cast loses nothing: SetInt widens an int, and the SQLite loader skips Int rows outside
    // the 32-bit range.
    return _file.TryRead(key, StoreValueType::Int, payload) ? static_cast<int>(payload) : defaultValue;
}

bool PreferenceStore::SetInt(std::string_view key, int value)
{
    return _file.Write(key, StoreValueType::Int, value);
}
} // namespace Engine
