// Log lines carrying outside text (file contents, links, library reports) stay one line each.

#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::Log;
using Engine::LogCapture;
using Engine::LogLevel;

// Control characters are written as visible escapes, while quotes, backslashes and non-ASCII bytes
// pass unchanged. Without this, the newline in the link case would make its second half look like
// an info line of its own.
TEST(Log, ControlCharactersReachEverySinkEscapedSoOneEventIsOneLine)
{
    const struct
    {
        // A std::string, as one text contains a NUL. That case passes its length of 23, or the
        // text would end after "nul".
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, quotes \" and backslashes \\ stay", "plain text, quotes \" and backslashes \\ stay"},
        {"link http://x\n[I] Would open link: forged", "link http://x\\n[I] Would open link: forged"},
        {"carriage\rreturn\ttab", "carriage\\rreturn\\ttab"},
        {std::string("nul\0bell\a del\x7f esc\x1b[31m", 23), "nul\\x00bell\\x07 del\\x7f esc\\x1b[31m"},
        {"non-ASCII \xc3\xa9 stays as it is", "non-ASCII \xc3\xa9 stays as it is"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        std::vector<std::string> formatted;
        const std::uint32_t sink = Log::AddSink([&formatted](LogLevel level, std::string_view text)
                                                { formatted.push_back(Log::Format(level, text)); });
        Log::Warning(c.text);
        // The sink refers to this round's vector, so it has to go before the vector does.
        Log::RemoveSink(sink);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.shown);
        ASSERT_EQ(formatted.size(), 1u);
        EXPECT_EQ(formatted[0], "[W] " + c.shown);
    }
}
