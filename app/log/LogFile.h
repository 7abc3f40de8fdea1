#pragma once

#include "engine/log/Log.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace Kestrune::App
{
// The log of one run in the data folder: "kestrune.log", the earlier runs' logs kept beside it as
// "kestrune.log.1" (the one before) to "kestrune.log.4". Lines are written as the command prints them
// for scenarios ("[I] text", colour tags kept) and flushed one by one, so a crash loses none.
class LogFile
{
public:
    static constexpr const char* FileName = "kestrune.log";
    // Logs kept from earlier runs, beside this run's.
    static constexpr int KeptRuns = 4;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Moves the earlier logs one place down and starts this run's. False, with `error` set, when the
    // file cannot be made (the run goes on without one).
    bool Open(const std::filesystem::path& folder, std::string& error);
    void Write(Engine::LogLevel level, std::string_view text);
    bool IsOpen() const { return _file != nullptr; }

private:
    std::FILE* _file = nullptr;
};
} // namespace Kestrune::App
