#pragma once

// Shared by the fuzz targets: a quiet log, a count of moved-aside warnings, a scratch folder for the
// whole run and whole-file writes.

#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Fuzz
{
// Sends every log line nowhere: millions of runs would otherwise print millions of warnings.
inline void SilenceLog()
{
    static const std::uint32_t sink = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    (void)sink;
}

// The warnings saying a store file was moved aside, counted from the first call on; a target sets it
// to 0 before the step it counts.
inline int& MovedAsideWarnings()
{
    static int count = 0;
    static const std::uint32_t sink = Engine::Log::AddSink(
        [](Engine::LogLevel level, std::string_view text)
        {
            if (level == Engine::LogLevel::Warning && text.find("moved aside to") != std::string_view::npos)
                ++count;
        });
    (void)sink;
    return count;
}

// A folder made once per process under the system temp folder ($TMPDIR). The fuzzer ends without
// running exit handlers, so scripts/fuzz.sh points $TMPDIR at a folder it removes afterwards.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Stops the run with a message: the fuzzer reports the input as a crash.
[[noreturn]] inline void Fail(const char* why)
{
    std::fputs(why, stderr);
    std::fputc('\n', stderr);
    std::abort();
}
} // namespace Fuzz
