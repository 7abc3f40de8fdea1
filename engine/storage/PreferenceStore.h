#pragma once

#include "engine/storage/StoreFile.h"

#include <filesystem>
#include <string_view>

namespace Engine
{
// The engine's preference store: integers by key, in "prefs.db" of the data folder, kept apart from
// the save store. A value set is on disk when the call returns; a key never set reads as the
// caller's default. Keys are any text.
class PreferenceStore
{
public:
    static constexpr std::string_view FileName = "prefs.db";

    // A store in memory only (tests, or until Open): values last for the run, without warnings.
    PreferenceStore();
    // Same as PreferenceStore() followed by Open(dataDir).
    explicit PreferenceStore(const std::filesystem::path& dataDir);

    // Opens FileName in `dataDir`, creating both when missing; values held before are dropped.
    // False, with a warning, when the store can only keep values in memory.
    bool Open(const std::filesystem::path& dataDir);
    // Reads FileName in `dataDir` without ever writing to it (see StoreFile::OpenReadOnly).
    bool OpenReadOnly(const std::filesystem::path& dataDir);
    // Commits an open batch and closes the file; the store is then empty and in memory only.
    void Close() { _file.Close(); }
    // True while values reach a file.
    bool IsPersistent() const { return _file.IsPersistent(); }
    // The store's file; empty for a store that never opened one.
    const std::filesystem::path& Path() const { return _file.Path(); }

    // The integer set under `key`, or `defaultValue` when none is (or the entry is not an integer,
    // with a warning naming the key).
    int GetInt(std::string_view key, int defaultValue) const;
    // False when the value is kept in memory only (the store warned when that began).
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const { return _file.Contains(key); }
    // True when the key held a value; the deletion is on disk like a set.
    bool DeleteKey(std::string_view key) { return _file.Remove(key); }

private:
    StoreFile _file;
};
} // namespace Engine
