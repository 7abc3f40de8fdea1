#include "engine/log/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Engine
{
namespace
{
struct SinkEntry
{
    std::uint32_t id;
    Log::Sink sink;
};

std::vector<SinkEntry>& Sinks()
{
    static std::vector<SinkEntry> sinks;
    return sinks;
}

std::uint32_t& NextId()
{
    static std::uint32_t next = 1;
    return next;
}

bool HasControl(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}
} // namespace

std::string Log::Format(LogLevel level, std::string_view text)
{
    const char* prefix = level == LogLevel::Info ? "[I] " : (level == LogLevel::Warning ? "[W] " : "[E] ");
    std::string line(prefix);
    line.append(text);
    return line;
}

std::string Log::EscapeControl(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
        {
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xf];
        }
        else
            escaped += c;
    }
    return escaped;
}

void Log::Write(LogLevel level, std::string_view text)
{
    // Most lines are clean: only a line that needs it is copied.
    std::string escaped;
    if (HasControl(text))
    {
        escaped = EscapeControl(text);
        text = escaped;
    }
    for (const SinkEntry& entry : Sinks())
        entry.sink(level, text);
    if (Sinks().empty())
    {
        const std::string line = Format(level, text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

std::uint32_t Log::AddSink(Sink sink)
{
    const std::uint32_t id = NextId()++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(std::uint32_t id)
{
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture()
{
    _sink = Log::AddSink(
        [this](LogLevel level, std::string_view text) {
            _lines.push_back({level, std::string(text)});
        });
}

LogCapture::~LogCapture()
{
    Log::RemoveSink(_sink);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const
{
    for (const Line& l : _lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

std::size_t LogCapture::Count(std::string_view text) const
{
    std::size_t n = 0;
    for (const Line& l : _lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}
} // namespace Engine
