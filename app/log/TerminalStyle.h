#pragma once

#include "engine/log/Log.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace Kestrune::App
{
// How a log line's colour tags ("<color=White>", "</color>") are shown.
enum class ColourTags
{
    Keep,  // as written: `kestrune run`'s output, which scenarios and their readers compare
    Strip, // plain text: a pipe or a file
    Ansi,  // ANSI colours: an interactive terminal
};

// Ansi for a terminal that takes colours (not TERM=dumb, no NO_COLOR), Strip otherwise.
ColourTags ColourTagsFor(std::FILE* stream);

// The line as a terminal shows it: "[I] text" with its colour tags kept, stripped or made colours.
// Tags with a colour name this does not know are dropped.
std::string TerminalLine(Engine::LogLevel level, std::string_view text, ColourTags tags);
} // namespace Kestrune::App
