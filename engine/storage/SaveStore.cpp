/*
 * Turns each typed save into a tagged 64-bit payload for one store file and turns it back on load.
 * The tag must match on reading, so a key saved as int and loaded as float gives the default.
 */
#include "engine/storage/SaveStore.h"

#include "engine/core/Compat.h"

#include <cstdint>

namespace Engine
{
static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the store keeps 32-bit integers and floats");

SaveStore::Batch::Batch(SaveStore& store) : _store(store)
{
    _store._file.BeginBatch();
}

SaveStore::Batch::~Batch()
{
    // EndBatch returns nothing, so a failed commit is logged rather than reported to the caller.
    _store._file.EndBatch();
}

SaveStore::SaveStore() : _file("Save store") {}

SaveStore::SaveStore(const std::filesystem::path& dataDir) : SaveStore()
{
    // The result is dropped here; IsPersistent tells whether a file was reached.
    Open(dataDir);
}

bool SaveStore::Open(const std::filesystem::path& dataDir)
{
    return _file.Open(dataDir, FileName);
}

bool SaveStore::OpenReadOnly(const std::filesystem::path& dataDir)
{
    return _file.OpenReadOnly(dataDir, FileName);
}

bool SaveStore::Save(std::string_view key, int value)
{
    return _file.Write(key, StoreValueType::Int, value);
}

bool SaveStore::Save(std::string_view key, bool value)
{
    return _file.Write(key, StoreValueType::Bool, value ? 1 : 0);
}

bool SaveStore::Save(std::string_view key, float value)
{
    // Going through uint32 keeps the payload non-negative, as the SQLite loader requires: -1.0f
    // has bits 0xBF800000 and is stored as 3212836864.
    return _file.Write(key, StoreValueType::Float, std::bit_cast<std::uint32_t>(value));
}

int SaveStore::Load(std::string_view key, int defaultValue) const
{
    std::int64_t payload = 0;
    return _file.TryRead(key, StoreValueType::Int, payload) ? static_cast<int>(payload) : defaultValue;
}

bool SaveStore::Load(std::string_view key, bool defaultValue) const
{
    std::int64_t payload = 0;
    return _file.TryRead(key, StoreValueType::Bool, payload) ? payload != 0 : defaultValue;
}

float SaveStore::Load(std::string_view key, float defaultValue) const
{
    std::int64_t payload = 0;
    return _file.TryRead(key, StoreValueType::Float, payload)
               ? std::bit_cast<float>(static_cast<std::uint32_t>(payload))
               : defaultValue;
}
} // namespace Engine
