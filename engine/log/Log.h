#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
enum class LogLevel
{
    Info,
    Warning,
    Error
};

// The one log of the process. Lines go to every sink, in the order the sinks were added.
// With no sink the lines go to standard output as "[I] text", "[W] text", "[E] text".
// Control characters in a line (a newline from a file, a link or a library's report) reach the
// sinks escaped, as "\n", "\r", "\t" or "\xNN": one event is always one line.
class Log
{
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. A sink must not add or remove sinks while it is called.
    static std::uint32_t AddSink(Sink sink);
    static void RemoveSink(std::uint32_t id);

    // "[I] text" and its kin: the form the command prints.
    static std::string Format(LogLevel level, std::string_view text);
    // `text` with every control character (below 0x20, and 0x7f) written as an escape.
    static std::string EscapeControl(std::string_view text);
};

// Records every line written while it lives (tests); lines still reach the other sinks.
class LogCapture
{
public:
    struct Line
    {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // True when some line of that level contains `text`.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::uint32_t _sink = 0;
    std::vector<Line> _lines;
};
} // namespace Engine
