#pragma once

#include <cstdio>
#include <string>

namespace Kestrune::App
{
// One line of the command's own output (DUMP, STATE, the sim's JSON) on standard output, flushed so a
// reader of a pipe sees it at once.
inline void PrintLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace Kestrune::App
