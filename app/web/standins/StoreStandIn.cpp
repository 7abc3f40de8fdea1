// Without a store file in the browser build, the save and preference stores keep their values in
// memory for as long as the page is open: a reload starts from the defaults.
// The class keeps the desktop's fields, which this stand-in never reads.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include "engine/log/Log.h"
#include "engine/storage/StoreFile.h"

#include <utility>

namespace Engine
{
StoreFile::StoreFile(std::string label) : _label(std::move(label)) {}

StoreFile::~StoreFile() = default;

bool StoreFile::Open(const std::filesystem::path& dataDir, std::string_view fileName)
{
    if (_batchDepth > 0)
    {
        Log::Warning(_label + ": a file cannot be opened while a batch is open");
        return false;
    }
    _path = dataDir / fileName;
    Log::Warning(_label + ": this build has no store file; values are kept until the page closes");
    return false;
}

bool StoreFile::OpenReadOnly(const std::filesystem::path& dataDir, std::string_view fileName)
{
    _path = dataDir / fileName;
    return false;
}

void StoreFile::Close()
{
    _batchDepth = 0;
    _entries.clear();
}

bool StoreFile::Write(std::string_view key, StoreValueType type, std::int64_t payload)
{
    _entries.insert_or_assign(std::string(key), Entry{type, payload});
    return false;
}

bool StoreFile::TryRead(std::string_view key, StoreValueType type, std::int64_t& payload) const
{
    const auto it = _entries.find(key);
    if (it == _entries.end()) return false;
    if (it->second.type != type)
    {
        Log::Warning(_label + ": key \"" + std::string(key) + "\" holds a value of another type; the " +
                     "caller's default is used");
        return false;
    }
    payload = it->second.payload;
    return true;
}

bool StoreFile::Contains(std::string_view key) const
{
    return _entries.find(key) != _entries.end();
}

bool StoreFile::Remove(std::string_view key)
{
    const auto it = _entries.find(key);
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

void StoreFile::BeginBatch()
{
    ++_batchDepth;
}

void StoreFile::EndBatch()
{
    if (_batchDepth > 0) --_batchDepth;
}
} // namespace Engine
