#pragma once

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Testing
{
// What one run of the real `kestrune` command printed (standard error folded in), its exit code
// (-1 when it did not exit normally) and the "DUMP {json}" and "STATE {json}" lines it printed.
struct CommandResult
{
    int code = -1;
    std::string out;
    std::vector<nlohmann::json> dumps;
    // Every "STATE {json}" line, parsed, in order.
    std::vector<nlohmann::json> states;
};

// Runs a shell command line with standard error folded in; its output and exit code, and the DUMP and
// STATE lines it printed.
inline CommandResult RunShellLine(const std::string& line)
{
    CommandResult r;
    FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.out);
    for (std::string text; std::getline(lines, text);)
        if (text.rfind("DUMP ", 0) == 0)
            r.dumps.push_back(nlohmann::json::parse(text.substr(5), nullptr, false));
        else if (text.rfind("STATE ", 0) == 0)
            r.states.push_back(nlohmann::json::parse(text.substr(6), nullptr, false));
    return r;
}

// The lines of a command's output, without their line ends.
inline std::vector<std::string> OutputLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A shell script that starts `command` in the background with its output in `outFile`, waits (at most a
// minute) until that output has a line containing `mark` (no single quote in it), sends the signal
// named `signal` (INT, TERM, HUP), then prints the output and "exit=N" with the command's exit code.
inline std::string SignalWhenScript(const std::string& command, const std::string& outFile,
                                    const std::string& mark, const std::string& signal)
{
    // The output file is emptied before the start: a file left by an earlier call could show the mark
    // before the new command has even opened it, and the signal would come before its handler is in.
    return ": >" + outFile + "\n" + command + " >" + outFile +
           " 2>&1 &\n"
           "pid=$!\n"
           "i=0\n"
           "until grep -qF -- '" +
           mark + "' " + outFile +
           " || [ $i -ge 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
           "kill -" +
           signal + " $pid\nwait $pid\ncode=$?\ncat " + outFile + "\necho exit=$code\n";
}

// The N of the last "exit=N" line a SignalWhenScript printed; -1 when there is none.
inline int SignalledExitCode(const std::string& out)
{
    const std::size_t at = out.rfind("exit=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5);
}

// Runs the command built for the tests (KESTRUNE_EXECUTABLE) with `args`.
inline CommandResult RunCommand(const std::string& args)
{
    return RunShellLine(std::string(KESTRUNE_EXECUTABLE) + " " + args);
}
} // namespace Testing
