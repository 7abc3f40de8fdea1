/*
 * Keeps one typed payload per key in a hash map; Set replaces type and value together, so a key
 * never holds two types.
 */
#include "engine/storage/StoreEntries.h"

#include "engine/log/Log.h"
#include "engine/storage/StoreText.h"

namespace Engine
{
void StoreEntries::Set(std::string_view key, StoreValueType type, std::int64_t payload)
{
    const auto it = _map.find(key);
    if (it == _map.end())
        _map.emplace(std::string(key), Entry{type, payload});
    else
        it->second = Entry{type, payload};
}

void StoreEntries::Set(std::string&& key, StoreValueType type, std::int64_t payload)
{
    // The key is moved in only when it is new; a repeated key takes the later value.
    _map.insert_or_assign(std::move(key), Entry{type, payload});
}

bool StoreEntries::TryRead(std::string_view label, std::string_view key, StoreValueType type,
                           std::int64_t& payload) const
{
    const auto it = _map.find(key);
    if (it == _map.end()) return false;
    // On a mismatch payload stays untouched, so callers must check the result before using it.
    if (it->second.type != type)
    {
        Log::Warning(StoreText::Mismatch(label, key, it->second.type, type));
        return false;
    }
    payload = it->second.payload;
    return true;
}

bool StoreEntries::Erase(std::string_view key)
{
    const auto it = _map.find(key);
    if (it == _map.end()) return false;
    _map.erase(it);
    return true;
}
} // namespace Engine
