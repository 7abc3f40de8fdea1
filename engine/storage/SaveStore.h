#pragma once

#include "engine/storage/StoreFile.h"

#include <filesystem>
#include <string_view>

namespace Engine
{
// The game's persistent key-value save store: 32-bit integers, booleans and floats by key, in
// "save.db" of the data folder. A save is on disk when the call returns (or when the outermost
// Batch ends); a key never saved loads as the caller's default. Keys are any text.
class SaveStore
{
public:
    static constexpr std::string_view FileName = "save.db";

    // Makes every save until its end one transaction. Batches nest and join the outermost one.
    // Must not outlive its store.
    class Batch
    {
    public:
        explicit Batch(SaveStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SaveStore& _store;
    };

    // A store in memory only (tests, or until Open): values last for the run, without warnings.
    SaveStore();
    // Same as SaveStore() followed by Open(dataDir).
    explicit SaveStore(const std::filesystem::path& dataDir);

    // Opens FileName in `dataDir`, creating both when missing; values held before are dropped.
    // False, with a warning, when the store can only keep values in memory. Refused inside a batch.
    bool Open(const std::filesystem::path& dataDir);
    // Reads FileName in `dataDir` without ever writing to it (see StoreFile::OpenReadOnly).
    bool OpenReadOnly(const std::filesystem::path& dataDir);
    // Commits an open batch and closes the file; the store is then empty and in memory only.
    void Close() { _file.Close(); }
    // True while saves reach a file.
    bool IsPersistent() const { return _file.IsPersistent(); }
    // The store's file; empty for a store that never opened one.
    const std::filesystem::path& Path() const { return _file.Path(); }

    // Each returns false when the value is kept in memory only (the store warned when that began).
    bool Save(std::string_view key, int value);
    bool Save(std::string_view key, bool value);
    bool Save(std::string_view key, float value);
    // A string literal would silently become a bool.
    bool Save(std::string_view key, const char* value) = delete;

    // The value saved under `key`, or `defaultValue` when none is, or (with a warning naming the key)
    // when the key holds a value of another type.
    int Load(std::string_view key, int defaultValue) const;
    bool Load(std::string_view key, bool defaultValue) const;
    float Load(std::string_view key, float defaultValue) const;
    bool Load(std::string_view key, const char* defaultValue) const = delete;

    bool HasKey(std::string_view key) const { return _file.Contains(key); }
    // True when the key held a value; the deletion is on disk like a save.
    bool DeleteKey(std::string_view key) { return _file.Remove(key); }

private:
    StoreFile _file;
};
} // namespace Engine
