#pragma once

#include "engine/storage/StoreEntries.h"
#include "engine/storage/StoreValueType.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
// One key-value store file in a format of its own, for builds without SQLite (the browser build
// uses it as its StoreFile): the same interface and semantics as the SQLite store file, mirrored by
// an in-memory table of every entry. Every write, or the end of the outermost batch, writes the whole
// store to "<name>.new", syncs it and renames it over the file, so the file always holds one
// complete state: the last one committed. In the browser each commit is then copied to IndexedDB
// (WebFiles::Sync).
//
// Layout (little-endian): "KSTR", u32 format version, u32 entry count, then per entry u32 key
// length, the key's bytes, u8 type (0 int, 1 bool, 2 float), u32 value (an int's two's complement,
// 0 or 1, a float's IEEE-754 bits); last a u32 CRC-32 of every byte before it.
//
// When the file cannot be used the store warns and keeps working on the mirror alone for the rest of
// the run. A damaged file, one that is not a store, or one of a newer format is renamed to
// "<name>.corrupt-N" and a fresh file started. Only one FlatStoreFile may have a given file open at a
// time.
class FlatStoreFile
{
public:
    // Written in the file; a file with a higher number is moved aside.
    static constexpr int SchemaVersion = 1;

    // `label` begins every log line ("Save store"). The store starts in memory, with no file.
    explicit FlatStoreFile(std::string label);
    ~FlatStoreFile();
    FlatStoreFile(const FlatStoreFile&) = delete;
    FlatStoreFile& operator=(const FlatStoreFile&) = delete;

    // Closes any file, then opens (creating when missing) `fileName` in `dataDir`, creating the folder
    // too. Returns false, with a warning, when the store has to keep its values in memory instead.
    // Refused while a batch is open.
    bool Open(const std::filesystem::path& dataDir, std::string_view fileName);
    // Reads every value of `fileName` in `dataDir` and leaves the folder untouched, even a damaged
    // file: later saves stay in memory. No warning; false when there was nothing to read.
    bool OpenReadOnly(const std::filesystem::path& dataDir, std::string_view fileName);
    // Commits an open batch, closes the file and empties the store (back to memory only, no warnings).
    void Close();

    // True while the values are written to a file.
    bool IsPersistent() const { return _writing; }
    // The file last opened or tried; empty for a store that never opened one.
    const std::filesystem::path& Path() const { return _path; }

    // Stores `payload` under `key`. False when the value is kept in memory only.
    bool Write(std::string_view key, StoreValueType type, std::int64_t payload);
    // True with the payload when `key` holds a value of `type`. A value of another type warns, naming
    // the key, and reads as absent.
    bool TryRead(std::string_view key, StoreValueType type, std::int64_t& payload) const;
    bool Contains(std::string_view key) const;
    // True when `key` held a value.
    bool Remove(std::string_view key);
    std::size_t Count() const { return _entries.Size(); }

    // Batches nest; the outermost end commits every write made since the outermost begin.
    void BeginBatch();
    void EndBatch();
    int BatchDepth() const { return _batchDepth; }

private:
    // An entry this build cannot read (a type byte it does not know): written back as it was read,
    // so nothing is lost, until its key is saved or removed.
    struct KeptEntry
    {
        std::string key;
        std::uint8_t type;
        std::uint32_t value;
    };

    // Fills the entries from the bytes of a store file; false with what is wrong with them.
    bool Parse(const std::string& bytes, std::string& problem);
    // Writes every entry to "<file>.new", syncs it and renames it over the file; false with the error.
    bool Commit(std::string& problem);
    // Renames `file` to the first free "<file>.corrupt-N".
    bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& problem);
    // A commit outside a batch, or marks the open batch as holding a change.
    bool Changed(std::string_view what);
    // Leaves the file after a failed commit; the entries stay and later saves stay in memory.
    void FallBackToMemory(std::string_view what, const std::string& error);
    void DropKept(std::string_view key);

    std::string _label;
    std::filesystem::path _path;
    std::filesystem::path _freshPath;
    StoreEntries _entries;
    std::vector<KeptEntry> _kept;
    std::string _buffer; // the bytes of the last commit, kept for its capacity
    bool _writing = false;
    bool _batchChanged = false;
    int _batchDepth = 0;
};
} // namespace Engine
