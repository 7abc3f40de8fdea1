#include "engine/storage/StoreFile.h"

#include "engine/log/Log.h"
#include "engine/storage/AsideName.h"
#include "engine/storage/StoreText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace Engine
{
// File layout. Each entry is one row; `type` names the kind and `value` holds it as an integer:
// an int as itself, a bool as 0 or 1, a float as its IEEE-754 bit pattern (exact, keeps NaN and -0).
namespace
{
// The one object a store file holds, as SQLite keeps its text in sqlite_schema. A file with any
// other object, or with this table written differently, is not a store this build can trust: a
// missing key, a trigger or a view would make every save fail or vanish.
constexpr const char* EntriesTableSql = "CREATE TABLE entries ("
                                        "  key TEXT NOT NULL PRIMARY KEY,"
                                        "  type TEXT NOT NULL,"
                                        "  value INTEGER NOT NULL"
                                        ") WITHOUT ROWID";

// The first four bytes of a write-ahead log (big-endian, either checksum order).
constexpr unsigned char WalMagic[2][4] = {{0x37, 0x7f, 0x06, 0x82}, {0x37, 0x7f, 0x06, 0x83}};
constexpr const char* SelectSql = "SELECT key, type, value FROM entries";
constexpr const char* UpsertSql =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM entries WHERE key = ?1";

// How long a write waits for another process that holds the file's lock, in milliseconds.
constexpr int BusyTimeoutMilliseconds = 2000;

const char* TypeName(StoreValueType type)
{
    switch (type)
    {
    case StoreValueType::Int:
        return "int";
    case StoreValueType::Bool:
        return "bool";
    case StoreValueType::Float:
        return "float";
    }
    return "?";
}

bool TryParseType(std::string_view name, StoreValueType& type)
{
    for (StoreValueType t : {StoreValueType::Int, StoreValueType::Bool, StoreValueType::Float})
        if (name == TypeName(t))
        {
            type = t;
            return true;
        }
    return false;
}

bool PayloadFits(StoreValueType type, std::int64_t payload)
{
    switch (type)
    {
    case StoreValueType::Int:
        return payload >= INT32_MIN && payload <= INT32_MAX;
    case StoreValueType::Bool:
        return payload == 0 || payload == 1;
    case StoreValueType::Float:
        return payload >= 0 && payload <= UINT32_MAX;
    }
    return false;
}

std::string ErrorText(sqlite3* db, int rc)
{
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// False for a non-empty file that does not start with the SQLite header. Checked before SQLite
// sees the file: closing a connection to a non-database deletes a log file lying beside it.
// The file format's write version (byte 18 of the header: 1 rollback journal, 2 write-ahead log);
// 0 when the file is shorter. SQLite opens a file of a higher one read-only, as made by a newer
// SQLite, so a store in it could never save.
int FormatWriteVersion(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    unsigned char bytes[19] = {};
    const std::size_t read = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    return read == sizeof(bytes) ? bytes[18] : 0;
}

bool HasDatabaseHeader(const std::filesystem::path& path)
{
    static constexpr char Header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0) return true;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;
    char bytes[sizeof(Header)] = {};
    const std::size_t read = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    return read == sizeof(Header) && std::memcmp(bytes, Header, sizeof(Header)) == 0;
}

std::string PercentEncoded(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '-' || c == '_')
            encoded += c;
        else
        {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xf];
        }
    }
    return encoded;
}

// False for a non-empty file that does not begin like a write-ahead log.
bool HasWalHeader(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;
    unsigned char bytes[4] = {};
    const std::size_t read = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    if (read == 0) return true;
    return read == sizeof(bytes) &&
           (std::memcmp(bytes, WalMagic[0], 4) == 0 || std::memcmp(bytes, WalMagic[1], 4) == 0);
}

// True when a failure reading the file comes from its contents. The statements are this build's
// own, so only the surroundings (locks, permissions, the disk) are faults of another kind; anything
// else is the file's doing (a schema format no SQLite reads, or a damaged schema asking for absurd
// sizes: SQLITE_NOMEM, SQLITE_TOOBIG).
bool IsDamage(int rc)
{
    switch (rc & 0xff)
    {
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_MISUSE:
    case SQLITE_INTERRUPT:
        return false;
    default:
        return true;
    }
}

// Runs a one-row query; the first column lands in `number` or `text`. Returns the SQLite result.
// Empty `problem` when the file holds exactly the store's table and nothing else; otherwise what
// differs. Returns the SQLite result of reading the schema.
int CheckSchema(sqlite3* db, std::string& problem, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &statement, nullptr);
    bool table = false;
    std::string entriesKind;
    std::string extra;
    while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    {
        const auto column = [statement](int i)
        {
            const unsigned char* chars = sqlite3_column_text(statement, i);
            return chars == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(chars));
        };
        const std::string type = column(0);
        const std::string name = column(1);
        if (name == "entries" && type == "table" && column(2) == EntriesTableSql)
            table = true;
        else if (name == "entries")
            entriesKind = type;
        else if (extra.empty())
            extra = "it holds a " + type + " \"" + name + "\" besides its entries table";
    }
    // The step's own result: SQLITE_DONE after the last row, an error code otherwise.
    if (rc == SQLITE_OK) rc = sqlite3_reset(statement);
    if (rc != SQLITE_OK) error = ErrorText(db, rc);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) return rc;

    if (entriesKind == "table")
        problem = "its entries table is not laid out as a store's";
    else if (!entriesKind.empty())
        problem = "its entries table is a " + entriesKind;
    else if (!table)
        problem = "its entries table is missing";
    else
        problem = extra;
    return SQLITE_OK;
}

int QueryOne(sqlite3* db, const char* sql, std::int64_t* number, std::string* text, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
        {
            if (number != nullptr) *number = sqlite3_column_int64(statement, 0);
            if (text != nullptr)
            {
                const unsigned char* chars = sqlite3_column_text(statement, 0);
                *text = chars == nullptr ? std::string() : reinterpret_cast<const char*>(chars);
            }
            rc = SQLITE_OK;
        }
        else if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) error = ErrorText(db, rc);
    sqlite3_finalize(statement);
    return rc;
}

void BindKey(sqlite3_stmt* statement, std::string_view key)
{
    // A null pointer would bind SQL NULL; the empty key is a key like any other.
    const char* data = key.data() != nullptr ? key.data() : "";
    sqlite3_bind_text64(statement, 1, data, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}
} // namespace

StoreFile::StoreFile(std::string label) : _label(std::move(label)) {}

StoreFile::~StoreFile()
{
    Close();
}

bool StoreFile::Open(const std::filesystem::path& dataDir, std::string_view fileName)
{
    if (_batchDepth > 0)
    {
        Log::Warning(_label + ": cannot open a file in " + dataDir.string() + " while a batch is open");
        return false;
    }
    Close();
    _path = dataDir / fileName;

    if (dataDir.empty())
    {
        _path.clear();
        Log::Warning(StoreText::NoDataFolder(_label));
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
    {
        Log::Warning(_label + ": data folder " + dataDir.string() + " cannot be created (" + error.message() +
                     "): " + StoreText::KeptInMemory);
        return false;
    }
    WarnAboutLeftovers();

    // A damaged file is moved aside once and a fresh one started; failing again means the folder
    // itself is at fault.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::string problem;
        const OpenOutcome outcome = TryOpenFile(problem);
        if (outcome == OpenOutcome::Ready) return true;
        CloseDatabase();
        if (outcome == OpenOutcome::Unusable)
        {
            const bool read = !_entries.Empty() || ReadReadOnly();
            Log::Warning(
                _label + " " + _path.string() +
                (read ? " cannot be written (" + problem +
                            "): its values are read; saves are kept in memory until the end of this run"
                      : " cannot be used (" + problem + "): " + StoreText::KeptInMemory));
            return false;
        }
        _entries.Clear();
        std::filesystem::path movedTo;
        std::string moveProblem;
        if (!MoveAside(_path, true, movedTo, moveProblem))
        {
            Log::Warning(_label + " " + _path.string() + " " + problem + "; it cannot be moved aside (" +
                         moveProblem + ") and is left as it is: " + StoreText::KeptInMemory);
            return false;
        }
        Log::Warning(_label + " " + _path.string() + " " + problem + "; moved aside to " + movedTo.string() +
                     "; starting from defaults");
    }
    Log::Warning(_label + " " + _path.string() +
                 " is still unreadable after moving the old file aside: " + StoreText::KeptInMemory);
    return false;
}

void StoreFile::WarnAboutLeftovers()
{
    std::error_code error;
    // Left by a run stopped between creating the file and writing its table: nothing was in it.
    if (std::filesystem::is_regular_file(_path, error) && std::filesystem::file_size(_path, error) == 0 &&
        !error)
        Log::Warning(_label + " " + _path.string() + " is empty (0 bytes); starting from defaults");

    // SQLite would silently start a log that is not one afresh; it is kept instead, like a damaged store.
    std::filesystem::path wal = _path;
    wal += "-wal";
    // A store that is not a database at all is moved aside with its log.
    if (!std::filesystem::is_regular_file(wal, error) || HasWalHeader(wal) || !HasDatabaseHeader(_path))
        return;
    std::filesystem::path movedTo;
    std::string problem;
    if (MoveAside(wal, false, movedTo, problem))
        Log::Warning(_label + " " + wal.string() + " is not a write-ahead log; moved aside to " +
                     movedTo.string() + "; the store is read without it");
    else
        Log::Warning(_label + " " + wal.string() + " is not a write-ahead log and cannot be moved aside (" +
                     problem + "); the store is read without it");
}

bool StoreFile::OpenReadOnly(const std::filesystem::path& dataDir, std::string_view fileName)
{
    if (_batchDepth > 0)
    {
        Log::Warning(_label + ": cannot open a file in " + dataDir.string() + " while a batch is open");
        return false;
    }
    Close();
    if (dataDir.empty()) return false;
    _path = dataDir / fileName;
    return HasDatabaseHeader(_path) && ReadReadOnly();
}

StoreFile::OpenOutcome StoreFile::TryOpenFile(std::string& problem)
{
    if (!HasDatabaseHeader(_path))
    {
        problem = "is not a database";
        return OpenOutcome::Damaged;
    }
    if (const int version = FormatWriteVersion(_path); version > 2)
    {
        problem = "has file format version " + std::to_string(version) + ", which this build cannot write";
        return OpenOutcome::Damaged;
    }
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(_path, missing)) && !CreateFresh(problem))
        return OpenOutcome::Unusable;
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        problem = ErrorText(_db, rc);
        return OpenOutcome::Unusable;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BusyTimeoutMilliseconds);

    const auto classify = [&problem](int code, const std::string& error)
    {
        if ((code & 0xff) == SQLITE_NOTADB)
        {
            problem = "is not a database";
            return OpenOutcome::Damaged;
        }
        if (IsDamage(code))
        {
            problem = "is corrupt (" + error + ")";
            return OpenOutcome::Damaged;
        }
        problem = error;
        return OpenOutcome::Unusable;
    };

    // The first access reads the header: a file that is not a database fails here.
    std::string error;
    std::int64_t version = 0;
    rc = QueryOne(_db, "PRAGMA user_version", &version, nullptr, error);
    if (rc != SQLITE_OK) return classify(rc, error);
    if (version > SchemaVersion || version < 0)
    {
        problem = "has schema version " + std::to_string(version) + ", newer than this build reads (" +
                  std::to_string(SchemaVersion) + ")";
        return OpenOutcome::Damaged;
    }

    std::string check;
    rc = QueryOne(_db, "PRAGMA quick_check(1)", nullptr, &check, error);
    if (rc != SQLITE_OK) return classify(rc, error);
    if (check != "ok")
    {
        problem = "is corrupt (" + check + ")";
        return OpenOutcome::Damaged;
    }

    if (version == 0)
    {
        std::int64_t objects = 0;
        rc = QueryOne(_db, "SELECT count(*) FROM sqlite_schema", &objects, nullptr, error);
        if (rc != SQLITE_OK) return classify(rc, error);
        if (objects > 0)
        {
            problem = "is not a store file (it holds other tables)";
            return OpenOutcome::Damaged;
        }
    }
    else
    {
        std::string schemaProblem;
        rc = CheckSchema(_db, schemaProblem, error);
        if (rc != SQLITE_OK) return classify(rc, error);
        if (!schemaProblem.empty())
        {
            problem = "is corrupt (" + schemaProblem + ")";
            return OpenOutcome::Damaged;
        }
        const OpenOutcome read = ReadEntries(problem);
        if (read != OpenOutcome::Ready) return read;
    }

    // The values read so far stay available if writing turns out to be impossible.
    if (sqlite3_db_readonly(_db, "main") == 1)
    {
        problem = "it is read-only";
        return OpenOutcome::Unusable;
    }
    std::string mode;
    rc = QueryOne(_db, "PRAGMA journal_mode = WAL", nullptr, &mode, error);
    if (rc != SQLITE_OK) return classify(rc, error);
    if (mode != "wal")
    {
        problem = "it cannot use write-ahead logging: journal mode stays \"" + mode + "\"";
        return OpenOutcome::Unusable;
    }
    // FULL syncs the log at every commit: a commit survives the process being killed and power loss.
    rc = QueryOne(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, error);
    if (rc != SQLITE_OK) return classify(rc, error);

    if (version == 0)
    {
        const OpenOutcome created = CreateSchema(problem);
        if (created != OpenOutcome::Ready) return created;
    }

    const struct
    {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {{UpsertSql, &_upsert},
                      {DeleteSql, &_delete},
                      {"BEGIN IMMEDIATE", &_begin},
                      {"COMMIT", &_commit},
                      {"ROLLBACK", &_rollback}};
    for (const auto& s : statements)
    {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return classify(rc, ErrorText(_db, rc));
    }
    return OpenOutcome::Ready;
}

StoreFile::OpenOutcome StoreFile::ReadEntries(std::string& problem)
{
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(_db, SelectSql, -1, &select, nullptr);
    if (rc != SQLITE_OK)
    {
        const std::string error = ErrorText(_db, rc);
        sqlite3_finalize(select);
        if (IsDamage(rc))
        {
            problem = "is corrupt (its entries table is missing or malformed: " + error + ")";
            return OpenOutcome::Damaged;
        }
        problem = error;
        return OpenOutcome::Unusable;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
    {
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string_view key(keyChars == nullptr ? "" : keyChars,
                                   static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const auto* typeChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string_view typeName(typeChars == nullptr ? "" : typeChars);
        const std::int64_t payload = sqlite3_column_int64(select, 2);

        StoreValueType type{};
        if (sqlite3_column_type(select, 2) != SQLITE_INTEGER || !TryParseType(typeName, type) ||
            !PayloadFits(type, payload))
        {
            // Kept in the file, so nothing is lost; the key reads as absent until saved again.
            Log::Warning(_label + " " + _path.string() + ": ignoring entry " + StoreText::Quoted(key) +
                         " with type \"" + std::string(typeName) + "\" and an unreadable value");
            continue;
        }
        _entries.Set(key, type, payload);
    }
    const std::string error = rc == SQLITE_DONE ? std::string() : ErrorText(_db, rc);
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) return OpenOutcome::Ready;
    _entries.Clear();
    if (IsDamage(rc))
    {
        problem = "is corrupt (" + error + ")";
        return OpenOutcome::Damaged;
    }
    problem = error;
    return OpenOutcome::Unusable;
}

bool StoreFile::ReadReadOnly()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(_path, error);
    if (error || size == 0) return false;

    // Plain read-only first; "immutable" also reads where SQLite cannot make its index file beside
    // the store, at the cost of a log that was never folded back into the file.
    for (const char* mode : {"mode=ro", "immutable=1"})
    {
        const std::string uri = "file:" + PercentEncoded(_path.string()) + "?" + mode;
        std::string problem;
        std::string queryError;
        std::int64_t version = 0;
        if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            QueryOne(_db, "PRAGMA user_version", &version, nullptr, queryError) == SQLITE_OK &&
            version == SchemaVersion && ReadEntries(problem) == OpenOutcome::Ready)
        {
            CloseDatabase();
            return true;
        }
        CloseDatabase();
        _entries.Clear();
    }
    return false;
}

bool StoreFile::CreateFresh(std::string& problem)
{
    // Made whole beside the store and renamed into place, so a run stopped halfway never leaves an
    // empty or half-made store behind (an empty store file means something else cut it short).
    std::filesystem::path fresh = _path;
    fresh += ".new";
    std::error_code error;
    std::filesystem::remove(fresh, error);
    // Leftovers of a run stopped halfway: an old log beside the new file would be read into it.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
    {
        std::filesystem::path side = fresh;
        side += suffix;
        std::filesystem::remove(side, error);
    }
    int rc = sqlite3_open_v2(fresh.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A file that only counts once renamed into place has nothing to roll back to: no journal, so the
    // schema costs one sync instead of four. It is then marked as a write-ahead store, so opening it
    // switches nothing (four syncs more otherwise); if marking fails, the opening switches it as before.
    std::string queryError;
    std::string mode;
    if (rc == SQLITE_OK) rc = QueryOne(_db, "PRAGMA journal_mode = OFF", nullptr, &mode, queryError);
    const OpenOutcome created = rc == SQLITE_OK ? CreateSchema(problem) : OpenOutcome::Unusable;
    if (rc != SQLITE_OK) problem = ErrorText(_db, rc);
    if (created == OpenOutcome::Ready) QueryOne(_db, "PRAGMA journal_mode = WAL", nullptr, &mode, queryError);
    CloseDatabase();
    if (created == OpenOutcome::Ready)
    {
        std::filesystem::rename(fresh, _path, error);
        if (!error) return true;
        problem = error.message();
    }
    std::filesystem::remove(fresh, error);
    return false;
}

StoreFile::OpenOutcome StoreFile::CreateSchema(std::string& problem)
{
    char* message = nullptr;
    const std::string sql =
        std::string("BEGIN IMMEDIATE;") + EntriesTableSql + ";PRAGMA user_version = 1;COMMIT;";
    const int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return OpenOutcome::Ready;
    problem = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (sqlite3_get_autocommit(_db) == 0) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return OpenOutcome::Unusable;
}

bool StoreFile::MoveAside(const std::filesystem::path& file, bool withLog, std::filesystem::path& movedTo,
                          std::string& problem)
{
    const std::filesystem::path candidate = FreeAsideName(file);
    if (candidate.empty())
    {
        problem = "every name " + file.string() + ".corrupt-N is taken";
        return false;
    }
    std::error_code error;
    std::filesystem::rename(file, candidate, error);
    if (error)
    {
        problem = error.message();
        return false;
    }
    // The log and its index belong to the old file: a fresh file must not pick them up.
    for (const char* suffix : {"-wal", "-shm"})
    {
        if (!withLog) break;
        std::filesystem::path side = file;
        side += suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(side, error))) continue;
        std::filesystem::path sideMoved = candidate;
        sideMoved += suffix;
        std::filesystem::rename(side, sideMoved, error);
        if (error)
        {
            problem =
                "moved to " + candidate.string() + " but " + side.string() + " stays: " + error.message();
            return false;
        }
    }
    movedTo = candidate;
    return true;
}

void StoreFile::Close()
{
    if (_db != nullptr && _batchDepth > 0 && !Step(_commit))
        Log::Warning(_label + " " + _path.string() + ": the open batch cannot be committed (" + _lastError +
                     "); its values are lost");
    _batchDepth = 0;
    CloseDatabase();
    _entries.Clear();
}

void StoreFile::CloseDatabase()
{
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_begin, &_commit, &_rollback})
    {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db != nullptr)
    {
        if (sqlite3_get_autocommit(_db) == 0) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }
}

bool StoreFile::Step(sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) _lastError = ErrorText(_db, rc);
    sqlite3_reset(statement);
    // Keys are bound without a copy; drop the pointer before the caller's text goes away.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

void StoreFile::FallBackToMemory(std::string_view what)
{
    std::string message = _label + " " + _path.string() + " cannot be written (" + std::string(what) + ": " +
                          _lastError + "): " + StoreText::KeptInMemory;
    if (_batchDepth > 0) message += ", the open batch's values too";
    CloseDatabase();
    Log::Warning(message);
}

bool StoreFile::Write(std::string_view key, StoreValueType type, std::int64_t payload)
{
    _entries.Set(key, type, payload);

    if (_db == nullptr) return false;
    BindKey(_upsert, key);
    sqlite3_bind_text(_upsert, 2, TypeName(type), -1, SQLITE_STATIC);
    sqlite3_bind_int64(_upsert, 3, payload);
    if (!Step(_upsert))
    {
        FallBackToMemory("a save");
        return false;
    }
    return true;
}

bool StoreFile::TryRead(std::string_view key, StoreValueType type, std::int64_t& payload) const
{
    return _entries.TryRead(_label, key, type, payload);
}

bool StoreFile::Contains(std::string_view key) const
{
    return _entries.Contains(key);
}

bool StoreFile::Remove(std::string_view key)
{
    const bool existed = _entries.Erase(key);

    if (_db == nullptr) return existed;
    // Runs even for a key the mirror lacks: the file may hold an entry that was ignored when read.
    BindKey(_delete, key);
    if (!Step(_delete)) FallBackToMemory("a removal");
    return existed;
}

void StoreFile::BeginBatch()
{
    if (_batchDepth++ > 0 || _db == nullptr) return;
    if (!Step(_begin)) FallBackToMemory("the start of a batch");
}

void StoreFile::EndBatch()
{
    if (_batchDepth == 0) return;
    if (--_batchDepth > 0 || _db == nullptr) return;
    if (!Step(_commit))
    {
        // FallBackToMemory names the batch only while it counts as open.
        _batchDepth = 1;
        FallBackToMemory("the commit of a batch");
        _batchDepth = 0;
    }
}
} // namespace Engine
