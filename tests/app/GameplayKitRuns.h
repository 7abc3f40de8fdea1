#pragma once

// Shared by the command tests that play the gameplay-kit scenario against a data folder: it levels an
// object up twice per run (1 to 3 on a fresh folder), and the level is kept in the preference store.

#include "tests/support/CommandRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Testing
{
inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Has(const CommandResult& r, const std::string& text)
{
    return r.out.find(text) != std::string::npos;
}

// The object level a run started from (its first "Object level N" line); 0 when none was printed.
inline int StartLevel(const std::string& out)
{
    const std::string mark = "[I] Object level ";
    const std::size_t at = out.find(mark);
    return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + mark.size());
}

// The gameplay-kit scenario file.
inline std::string GameplayKitScript()
{
    return std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/gameplay-kit.jsonl";
}
} // namespace Testing
