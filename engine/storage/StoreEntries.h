#pragma once

#include "engine/storage/StoreValueType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
// The in-memory table of every entry that a store file mirrors: reads are answered from it, on every
// build's store file alike.
class StoreEntries
{
public:
    struct Entry
    {
        StoreValueType type;
        std::int64_t payload;
    };

    // Sets `key` to the value (looked up by view: no key copy when it is already there).
    void Set(std::string_view key, StoreValueType type, std::int64_t payload);
    void Set(std::string&& key, StoreValueType type, std::int64_t payload);
    // True with the payload when `key` holds a value of `type`; a value of another type warns (the
    // line begins with `label`, naming the key) and reads as absent.
    bool TryRead(std::string_view label, std::string_view key, StoreValueType type,
                 std::int64_t& payload) const;
    bool Contains(std::string_view key) const { return _map.find(key) != _map.end(); }
    // True when `key` held a value.
    bool Erase(std::string_view key);

    std::size_t Size() const { return _map.size(); }
    bool Empty() const { return _map.empty(); }
    void Clear() { _map.clear(); }
    auto begin() const { return _map.begin(); }
    auto end() const { return _map.end(); }

private:
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept
        {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> _map;
};
} // namespace Engine
