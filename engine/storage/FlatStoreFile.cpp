/*
 * Keeps typed values in memory and mirrors them to one checksummed binary file. Open reads the
 * file, moves aside one that it cannot parse, and commits once before _writing turns on. From then
 * on a change outside a batch rewrites the whole file through a fresh sibling, a sync and a
 * rename; a batch delays that to its outermost EndBatch or to Close. After a failed commit the
 * store goes on in memory only.
 */
#include "engine/storage/FlatStoreFile.h"

#include "engine/log/Log.h"
#include "engine/storage/AsideName.h"
#include "engine/storage/StoreText.h"
#include "engine/storage/WebFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Engine
{
namespace
{
constexpr char Magic[4] = {'K', 'S', 'T', 'R'};
// Magic, version and entry count.
constexpr std::size_t HeaderSize = 12;
// The checksum covers every byte before it and ends the file, so a store without entries takes 12
// + 4 = 16 bytes.
constexpr std::size_t ChecksumSize = 4;

std::uint8_t TypeByte(StoreValueType type)
{
    // The enumerator's number goes into the file, so renumbering StoreValueType would change the
    // meaning of stores already written.
    return static_cast<std::uint8_t>(type);
}

bool TryParseType(std::uint8_t byte, StoreValueType& type)
{
    // An enumerator added above Float would be refused here until this bound moves with it.
    if (byte > TypeByte(StoreValueType::Float)) return false;
    type = static_cast<StoreValueType>(byte);
    return true;
}

// The four bytes of the file that hold a value: an int's two's complement, a bool's 0 or 1, a
// float's bit pattern (Write is given it as a non-negative number).
std::uint32_t ValueBits(std::int64_t payload)
{
    return static_cast<std::uint32_t>(payload);
}

std::int64_t PayloadOf(StoreValueType type, std::uint32_t bits)
{
    // The step through int32 restores the sign: 0xFFFFFFFF is -1 as an Int, while for the other
    // types it stays a non-negative bit pattern.
    return type == StoreValueType::Int ? static_cast<std::int64_t>(static_cast<std::int32_t>(bits))
                                       : static_cast<std::int64_t>(bits);
}

const std::array<std::uint32_t, 256>& CrcTable()
{
    static const std::array<std::uint32_t, 256> table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            // Runs one byte value through eight shift steps in advance, so that Crc32 needs a
            // single lookup per byte.
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// The CRC-32 of zlib and PNG.
std::uint32_t Crc32(std::string_view bytes)
{
    const auto& table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, std::uint32_t value)
{
    // Lowest byte first whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
}

// The caller must have made sure that four bytes exist at `at`. The cast to unsigned char keeps
// bytes from 128 up from spreading sign bits over the higher ones.
std::uint32_t GetU32(const std::string& in, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

std::string ErrnoText()
{
    return std::generic_category().message(errno);
}

// Writes all of `bytes` to a new `fresh` and syncs it; false with the error (the file is removed).
bool WriteSynced(const std::filesystem::path& fresh, const std::string& bytes, std::string& problem)
{
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        problem = ErrnoText();
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size())
    {
        // A write may take only part of the data, so the loop goes on from `written`; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the caller renames the file; otherwise a power loss
    // could leave the final name on incomplete contents.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Read before close, which may overwrite errno.
    if (!ok) problem = ErrnoText();
    // Close can report a late write error; it counts only if no earlier step failed, so the first
    // cause is kept.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        problem = ErrnoText();
    }
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

// Makes a rename in `folder` last through a power loss.
void SyncFolder(const std::filesystem::path& folder)
{
    // A path without a folder part means the working directory. Failure is ignored here, as the
    // rename itself has already taken effect.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// False with errno set when the file cannot be read (a folder in its place, no permission).
bool ReadWhole(const std::filesystem::path& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.clear();
    char chunk[4096];
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
        {
            // Saved across close, which may change errno, because the caller builds its message
            // from it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}
} // namespace

FlatStoreFile::FlatStoreFile(std::string label) : _label(std::move(label)) {}

FlatStoreFile::~FlatStoreFile()
{
    Close();
}

bool FlatStoreFile::Open(const std::filesystem::path& dataDir, std::string_view fileName)
{
    // Going on would let Close end the batch under a caller that still has its EndBatch to come.
    if (_batchDepth > 0)
    {
        Log::Warning(_label + ": cannot open a file in " + dataDir.string() + " while a batch is open");
        return false;
    }
    Close();
    if (dataDir.empty())
    {
        Log::Warning(StoreText::NoDataFolder(_label));
        return false;
    }
    _path = dataDir / fileName;
    // The sibling lies in the same folder, so the rename stays within one file system and replaces
    // the old file in a single step.
    _freshPath = _path;
    _freshPath += ".new";
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
    {
        Log::Warning(_label + ": data folder " + dataDir.string() + " cannot be created (" + error.message() +
                     "): " + StoreText::KeptInMemory);
        return false;
    }
    // Left by a run stopped before its rename: the file itself still holds the last commit.
    std::filesystem::remove(_freshPath, error);

    // Links are not followed: a link to a missing target counts as existing, fails to be read
    // below and is left alone instead of being replaced by the first commit.
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(_path, error));
    if (existed)
    {
        std::string bytes;
        std::string problem;
        // Returning before _writing is set keeps the unread file from being overwritten by later
        // saves.
        if (!ReadWhole(_path, bytes))
        {
            Log::Warning(_label + " " + _path.string() + " cannot be used (" + ErrnoText() +
                         "): " + StoreText::KeptInMemory);
            return false;
        }
        // There is nothing to preserve in an empty file, so it is not moved aside; the commit
        // below replaces it.
        if (bytes.empty())
            Log::Warning(_label + " " + _path.string() + " is empty (0 bytes); starting from defaults");
        else if (!Parse(bytes, problem))
        {
            std::filesystem::path movedTo;
            std::string moveProblem;
            // Without a successful move the commit below would overwrite the damaged file, so the
            // store stays in memory instead.
            if (!MoveAside(_path, movedTo, moveProblem))
            {
                Log::Warning(_label + " " + _path.string() + " " + problem + "; it cannot be moved aside (" +
                             moveProblem + ") and is left as it is: " + StoreText::KeptInMemory);
                return false;
            }
            Log::Warning(_label + " " + _path.string() + " " + problem + "; moved aside to " +
                         movedTo.string() + "; starting from defaults");
            existed = false;
        }
    }

    // Written at once: a missing or empty file gets its header, and a folder that cannot take the
    // store's files is found now rather than at the first save.
    std::string problem;
    if (!Commit(problem))
    {
        // Chooses the message only: values count as read when the file was parsed and gave at
        // least one entry, whether usable or kept.
        const bool read = existed && (!_entries.Empty() || !_kept.empty());
        Log::Warning(_label + " " + _path.string() +
                     (read ? " cannot be written (" + problem +
                                 "): its values are read; saves are kept in memory until the end of this run"
                           : " cannot be used (" + problem + "): " + StoreText::KeptInMemory));
        return false;
    }
    // Set only after a commit has worked; until then Changed reports each save as not stored.
    _writing = true;
    return true;
}

bool FlatStoreFile::OpenReadOnly(const std::filesystem::path& dataDir, std::string_view fileName)
{
    if (_batchDepth > 0)
    {
        Log::Warning(_label + ": cannot open a file in " + dataDir.string() + " while a batch is open");
        return false;
    }
    // _writing stays false from here on, so later changes live in memory only. No folder is
    // created and a damaged file is neither moved nor replaced.
    Close();
    if (dataDir.empty()) return false;
    _path = dataDir / fileName;
    std::string bytes;
    std::string problem;
    if (!ReadWhole(_path, bytes) || bytes.empty()) return false;
    if (Parse(bytes, problem)) return true;
    _entries.Clear();
    _kept.clear();
    return false;
}

bool FlatStoreFile::Parse(const std::string& bytes, std::string& problem)
{
    if (bytes.size() < sizeof(Magic) || std::memcmp(bytes.data(), Magic, sizeof(Magic)) != 0)
    {
        problem = "is not a store file";
        return false;
    }
    if (bytes.size() < HeaderSize + ChecksumSize)
    {
        problem = "is corrupt (it is cut short)";
        return false;
    }
    const std::uint32_t version = GetU32(bytes, 4);
    // Tested before the checksum, so a newer format is reported as such even if its contents are
    // laid out differently.
    if (version > static_cast<std::uint32_t>(SchemaVersion) || version == 0)
    {
        problem = "has format version " + std::to_string(version) + ", newer than this build reads (" +
                  std::to_string(SchemaVersion) + ")";
        return false;
    }
    const std::size_t end = bytes.size() - ChecksumSize;
    if (Crc32(std::string_view(bytes).substr(0, end)) != GetU32(bytes, end))
    {
        problem = "is corrupt (its checksum does not match its contents)";
        return false;
    }
    const std::uint32_t count = GetU32(bytes, 8);
    std::size_t at = HeaderSize;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // An entry takes 4 bytes of key length, the key, 1 type byte and 4 value bytes: a
        // two-letter key needs 11. The length is read only once its 4 bytes are known to be there,
        // and the 64-bit sum keeps a huge length from wrapping past the test.
        if (end - at < 4 || end - at - 4 < std::uint64_t{GetU32(bytes, at)} + 5)
        {
            // Entries read so far are dropped, so a failed parse leaves no half-filled store.
            _entries.Clear();
            _kept.clear();
            problem = "is corrupt (entry " + std::to_string(i + 1) + " runs past its end)";
            return false;
        }
        const std::uint32_t keyLength = GetU32(bytes, at);
        std::string key = bytes.substr(at + 4, keyLength);
        at += 4 + keyLength;
        const auto typeByte = static_cast<std::uint8_t>(bytes[at]);
        const std::uint32_t bits = GetU32(bytes, at + 1);
        at += 5;
        StoreValueType type{};
        // A Bool has only 0 and 1 as valid bits; any other number is treated like an unknown type.
        if (!TryParseType(typeByte, type) || (type == StoreValueType::Bool && bits > 1))
        {
            // Kept and written back, so nothing is lost; the key reads as absent until saved again.
            Log::Warning(_label + " " + _path.string() + ": ignoring entry " + StoreText::Quoted(key) +
                         " with type \"" + std::to_string(typeByte) + "\" and an unreadable value");
            _kept.push_back({std::move(key), typeByte, bits});
            continue;
        }
        _entries.Set(std::move(key), type, PayloadOf(type, bits));
    }
    // Bytes left over mean that the count and the entries disagree, even though the checksum
    // matched.
    if (at != end)
    {
        _entries.Clear();
        _kept.clear();
        problem = "is corrupt (it holds bytes after its last entry)";
        return false;
    }
    return true;
}

bool FlatStoreFile::Commit(std::string& problem)
{
    // The buffer keeps its capacity, so a commit of a store that did not grow allocates nothing.
    _buffer.clear();
    _buffer.append(Magic, sizeof(Magic));
    PutU32(_buffer, static_cast<std::uint32_t>(SchemaVersion));
    // Counts both lists, because Parse reads exactly this many entries and rejects any surplus.
    PutU32(_buffer, static_cast<std::uint32_t>(_entries.Size() + _kept.size()));
    const auto put = [this](std::string_view key, std::uint8_t type, std::uint32_t bits)
    {
        PutU32(_buffer, static_cast<std::uint32_t>(key.size()));
        _buffer.append(key);
        _buffer += static_cast<char>(type);
        PutU32(_buffer, bits);
    };
    for (const auto& [key, entry] : _entries)
        put(key, TypeByte(entry.type), ValueBits(entry.payload));
    for (const KeptEntry& kept : _kept)
        put(kept.key, kept.type, kept.value);
    // The checksum is computed before PutU32 appends to the buffer, so it covers everything up to
    // but not including itself.
    PutU32(_buffer, Crc32(_buffer));

    // Until the rename the old file is untouched, so a failure or a stop at this point still
    // leaves the previous commit readable.
    if (!WriteSynced(_freshPath, _buffer, problem)) return false;
    std::error_code error;
    std::filesystem::rename(_freshPath, _path, error);
    if (error)
    {
        // Copied first, since the removal below reuses `error` and would overwrite the cause.
        problem = error.message();
        std::filesystem::remove(_freshPath, error);
        return false;
    }
    SyncFolder(_path.parent_path());
    WebFiles::Sync();
    return true;
}

bool FlatStoreFile::MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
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
    movedTo = candidate;
    return true;
}

void FlatStoreFile::Close()
{
    // Changes outside a batch were committed when they were made, so only an open batch can still
    // hold unsaved ones. This must run before the entries are cleared.
    if (_writing && _batchDepth > 0 && _batchChanged)
    {
        std::string problem;
        if (!Commit(problem))
            Log::Warning(_label + " " + _path.string() + ": the open batch cannot be committed (" + problem +
                         "); its values are lost");
    }
    _batchDepth = 0;
    _batchChanged = false;
    _writing = false;
    _entries.Clear();
    _kept.clear();
}

void FlatStoreFile::FallBackToMemory(std::string_view what, const std::string& error)
{
    std::string message = _label + " " + _path.string() + " cannot be written (" + std::string(what) + ": " +
                          error + "): " + StoreText::KeptInMemory;
    if (_batchDepth > 0) message += ", the open batch's values too";
    // Stays off until the next successful Open: later saves change memory only and do not retry
    // the disk.
    _writing = false;
    Log::Warning(message);
}

// True means committed, or queued in an open batch; false means that the change exists in memory
// only. The entries are already updated by the time this runs.
bool FlatStoreFile::Changed(std::string_view what)
{
    if (!_writing) return false;
    if (_batchDepth > 0)
    {
        _batchChanged = true;
        return true;
    }
    std::string problem;
    if (Commit(problem)) return true;
    FallBackToMemory(what, problem);
    return false;
}

void FlatStoreFile::DropKept(std::string_view key)
{
    std::erase_if(_kept, [key](const KeptEntry& kept) { return kept.key == key; });
}

bool FlatStoreFile::Write(std::string_view key, StoreValueType type, std::int64_t payload)
{
    _entries.Set(key, type, payload);
    // The new value replaces a kept entry of the same key; otherwise the next commit would write
    // that key twice.
    if (!_kept.empty()) DropKept(key);
    return Changed("a save");
}

bool FlatStoreFile::TryRead(std::string_view key, StoreValueType type, std::int64_t& payload) const
{
    return _entries.TryRead(_label, key, type, payload);
}

bool FlatStoreFile::Contains(std::string_view key) const
{
    return _entries.Contains(key);
}

bool FlatStoreFile::Remove(std::string_view key)
{
    const bool existed = _entries.Erase(key);
    const std::size_t kept = _kept.size();
    if (kept > 0) DropKept(key);
    // Dropping a kept entry must reach the file too, yet the result stays false for it, as such a
    // key already read as absent.
    if (existed || _kept.size() != kept) Changed("a removal");
    return existed;
}

void FlatStoreFile::BeginBatch()
{
    // Only the outermost call resets the flag; a nested one must not forget changes made before
    // it.
    if (_batchDepth++ == 0) _batchChanged = false;
}

void FlatStoreFile::EndBatch()
{
    // An EndBatch without a matching BeginBatch is ignored, which keeps the depth from going below
    // zero; Close also resets it to 0.
    if (_batchDepth == 0) return;
    // With two nested batches the first EndBatch only lowers the depth from 2 to 1; the second one
    // commits the changes of both at once.
    if (--_batchDepth > 0 || !_writing || !_batchChanged) return;
    _batchChanged = false;
    std::string problem;
    if (Commit(problem)) return;
    // FallBackToMemory names the batch only while it counts as open.
    _batchDepth = 1;
    FallBackToMemory("the commit of a batch", problem);
    _batchDepth = 0;
}
} // namespace Engine
