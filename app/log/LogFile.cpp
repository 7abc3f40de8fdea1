/*
 * Keeps one log file per run and shifts the earlier ones along on opening. Write does nothing
 * until Open has succeeded, so callers need not check first.
 */
#include "app/log/LogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Kestrune::App
{
LogFile::~LogFile()
{
    if (_file) std::fclose(_file);
}

bool LogFile::Open(const std::filesystem::path& folder, std::string& error)
{
    namespace fs = std::filesystem;
    // Failures while shifting old logs are ignored; whether the new file opens decides the result.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path current = folder / FileName;
    const auto older = [&](int n) { return folder / (std::string(FileName) + "." + std::to_string(n)); };
    // The oldest goes first, then .3 moves to .4, .2 to .3 and .1 to .2, so each rename finds its
    // target name already vacated.
    fs::remove(older(KeptRuns), ec);
    for (int n = KeptRuns - 1; n >= 1; --n)
        if (fs::exists(older(n), ec)) fs::rename(older(n), older(n + 1), ec);
    if (fs::exists(current, ec)) fs::rename(current, older(1), ec);
    _file = std::fopen(current.c_str(), "w");
    if (!_file)
    {
        error = "the log file '" + current.string() + "' cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::Write(Engine::LogLevel level, std::string_view text)
{
    if (!_file) return;
    const std::string line = Engine::Log::Format(level, text);
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}
} // namespace Kestrune::App
