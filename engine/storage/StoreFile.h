#pragma once

// Builds without SQLite (KESTRUNE_SQLITE=OFF, the browser build) keep their stores in a file format
// of their own, behind the same interface.
#if defined(KESTRUNE_STORE_FLAT)
#include "engine/storage/FlatStoreFile.h"

namespace Engine
{
using StoreFile = FlatStoreFile;
} // namespace Engine
#else
#include "engine/storage/StoreEntries.h"
#include "engine/storage/StoreValueType.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine
{
// One key-value store file shared by SaveStore and PreferenceStore: an SQLite database in WAL mode
// with synchronous=FULL, mirrored by an in-memory table of every entry. Reads are answered from the
// mirror; every write goes to the file at once, or with the outermost open batch.
//
// When the file cannot be used (folder not creatable, file read-only, a write fails) the store warns
// and keeps working on the mirror alone for the rest of the run. A damaged file, a file that is not a
// store, or one of a newer schema version is renamed to "<name>.corrupt-N" and a fresh file started.
//
// Only one StoreFile may have a given file open at a time.
class StoreFile
{
public:
    // Written in the file's user_version; a file with a higher number is moved aside.
    static constexpr int SchemaVersion = 1;

    // `label` begins every log line ("Save store"). The store starts in memory, with no file.
    explicit StoreFile(std::string label);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Closes any file, then opens (creating when missing) `fileName` in `dataDir`, creating the folder
    // too. Returns false, with a warning, when the store has to keep its values in memory instead.
    // Refused while a batch is open.
    bool Open(const std::filesystem::path& dataDir, std::string_view fileName);
    // Reads every value of `fileName` in `dataDir`, then closes it: later saves stay in memory, and
    // nothing in the folder is created, changed or moved, even a damaged file. No warning (the caller
    // says that the run does not save); false when there was nothing to read.
    bool OpenReadOnly(const std::filesystem::path& dataDir, std::string_view fileName);
    // Commits an open batch, closes the file and empties the store (back to memory only, no warnings).
    void Close();

    // True while the values are written to a file.
    bool IsPersistent() const { return _db != nullptr; }
    // The file last opened or tried; empty for a store that never opened one.
    const std::filesystem::path& Path() const { return _path; }

    // Stores `payload` under `key` (see the types' encodings in the source). False when the value is
    // kept in memory only.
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
    enum class OpenOutcome
    {
        Ready,
        Damaged,  // the file is to be moved aside and started again
        Unusable, // the file is left alone and the store keeps to memory
    };

    OpenOutcome TryOpenFile(std::string& problem);
    OpenOutcome ReadEntries(std::string& problem);
    OpenOutcome CreateSchema(std::string& problem);
    // Makes a store file with its table where none is; false with the reason.
    bool CreateFresh(std::string& problem);
    // Fills the entries from a file that cannot be written; false when it cannot be read either.
    bool ReadReadOnly();
    // Renames `file` to the first free "<file>.corrupt-N", with its log and index when `withLog`.
    bool MoveAside(const std::filesystem::path& file, bool withLog, std::filesystem::path& movedTo,
                   std::string& problem);
    // Warns about an empty store file and moves aside a log beside it that is not one.
    void WarnAboutLeftovers();
    void CloseDatabase();
    // Leaves the file after a failed write (`what` names it); the entries stay and later saves stay in
    // memory. Warns once: later saves return false without a line.
    void FallBackToMemory(std::string_view what);
    bool Step(sqlite3_stmt* statement);

    std::string _label;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    StoreEntries _entries;
    std::string _lastError; // of the last failed Step
    int _batchDepth = 0;
};
} // namespace Engine
#endif
