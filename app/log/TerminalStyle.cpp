/*
 * Decides whether a stream gets colours and rewrites a log line's colour tags to match.
 * ColourTagsFor picks the mode from the stream and the environment; TerminalLine scans the text
 * once, dropping tags or swapping them for ANSI codes, and adds the level's prefix afterwards. In
 * Ansi mode the level's own colour lies under the tags' colours and has to be restored after each
 * closing tag.
 */
#include "app/log/TerminalStyle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Kestrune::App
{
namespace
{
constexpr std::string_view Reset = "\x1b[0m";

// `prefix` must be given in lower case, since only the text's letters are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The ANSI code of a colour tag's name; empty for a name without one.
std::string_view AnsiColour(std::string_view name)
{
    struct Named
    {
        std::string_view name;
        std::string_view code;
    };
    // The basic ANSI colours have no orange, so it shares yellow's code. The returned views point
    // at literals and stay valid after the call.
    static constexpr Named colours[] = {
        {"white", "\x1b[1;97m"}, {"red", "\x1b[31m"},     {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},    {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},   {"grey", "\x1b[90m"},
        {"gray", "\x1b[90m"},    {"black", "\x1b[30m"},   {"orange", "\x1b[33m"},
    };
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& c : colours)
        if (c.name == lower) return c.code;
    return {};
}

// Empty for levels other than Warning and Error, which leaves their lines in the terminal's
// default colour.
std::string_view LevelColour(Engine::LogLevel level)
{
    switch (level)
    {
    case Engine::LogLevel::Warning:
        return "\x1b[33m";
    case Engine::LogLevel::Error:
        return "\x1b[1;31m";
    default:
        return {};
    }
}
} // namespace

ColourTags ColourTagsFor(std::FILE* stream)
{
    if (!stream || ::isatty(::fileno(stream)) != 1) return ColourTags::Strip;
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // An empty NO_COLOR counts as not set, while a missing TERM counts as a terminal without
    // colours.
    if ((noColour && *noColour) || !term || std::strcmp(term, "dumb") == 0) return ColourTags::Strip;
    return ColourTags::Ansi;
}

std::string TerminalLine(Engine::LogLevel level, std::string_view text, ColourTags tags)
{
    if (tags == ColourTags::Keep) return Engine::Log::Format(level, text);
    std::string body;
    body.reserve(text.size());
    const std::string_view lineColour = tags == ColourTags::Ansi ? LevelColour(level) : std::string_view{};
    for (std::size_t i = 0; i < text.size();)
    {
        const std::string_view rest = text.substr(i);
        const bool opening = StartsWithNoCase(rest, "<color=");
        const bool closing = StartsWithNoCase(rest, "</color>");
        // An opening tag with no '>' after it is not treated as a tag; its characters are copied
        // as they stand.
        const std::size_t end = opening ? rest.find('>') : std::string_view::npos;
        if (opening && end != std::string_view::npos)
        {
            // "<color=" is 7 characters long: in "<color=Red>" the '>' is at 10, so the name is
            // the 3 characters from 7, and the scan goes on at 11.
            if (tags == ColourTags::Ansi) body += AnsiColour(rest.substr(7, end - 7));
            i += end + 1;
            continue;
        }
        if (closing)
        {
            if (tags == ColourTags::Ansi)
            {
                // Reset also ends the line's own colour, so a warning's yellow is switched on
                // again for the text after the tag.
                body += Reset;
                body += lineColour;
            }
            i += 8;
            continue;
        }
        body += text[i++];
    }
    std::string line = Engine::Log::Format(level, body);
    // Wrapping after Format puts the "[W]" style prefix in the level's colour as well. The closing
    // Reset keeps a tag left open from colouring the lines that follow; a line with no colour at
    // all gets no codes.
    if (tags == ColourTags::Ansi && (!lineColour.empty() || body.find('\x1b') != std::string::npos))
        line = std::string(lineColour) + line + std::string(Reset);
    return line;
}
} // namespace Kestrune::App
