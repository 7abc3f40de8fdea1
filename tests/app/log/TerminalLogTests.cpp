/*
 * Follows log text to the places where it ends up: a terminal line made by TerminalLine, the file
 * written by LogFile, and the output of the play and run commands. The same tagged text takes
 * different forms on the way: the file keeps its colour tags, while a terminal line can keep them,
 * drop them or turn them into escape codes. The command tests start the real program with a
 * temporary data folder, then read both what it printed and the kestrune.log it left there.
 */
#include "app/GameHost.h"
#include "app/log/LogFile.h"
#include "app/log/TerminalStyle.h"
#include "engine/log/Log.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Engine::LogLevel;
using Kestrune::App::ColourTags;
using Kestrune::App::TerminalLine;

// Reads in binary, so line ends are compared as written. A file that cannot be opened gives an
// empty string, and the caller's comparison then fails.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TerminalLine, ColourTagsAreKeptStrippedOrMadeColours)
{
    // One closing tag is written </Color> and the other </color>: both must be recognised, so the
    // match cannot depend on case.
    const std::string text =
        "New State => <color=White>InGame</Color> Old State => <color=White>PreGame</color>";
    const struct
    {
        LogLevel level;
        ColourTags tags;
        // In the Ansi row each White opens with \x1b[1;97m and each closing tag becomes \x1b[0m.
        // The end of the line adds a reset of its own, hence the two in a row there.
        std::string line;
    } cases[] = {
        {LogLevel::Info, ColourTags::Keep, "[I] " + text},
        {LogLevel::Info, ColourTags::Strip, "[I] New State => InGame Old State => PreGame"},
        {LogLevel::Info, ColourTags::Ansi,
         "[I] New State => \x1b[1;97mInGame\x1b[0m Old State => \x1b[1;97mPreGame\x1b[0m\x1b[0m"},
        {LogLevel::Warning, ColourTags::Strip, "[W] New State => InGame Old State => PreGame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalLine(c.level, text, c.tags), c.line) << static_cast<int>(c.tags);
    // An error is red as a whole; the colour comes back after a tag's span.
    EXPECT_EQ(TerminalLine(LogLevel::Error, "no <color=Cyan>x</color> here", ColourTags::Ansi),
              "\x1b[1;31m[E] no \x1b[36mx\x1b[0m\x1b[1;31m here\x1b[0m");
    // Unknown colours and stray brackets: the tag goes, the text stays.
    EXPECT_EQ(TerminalLine(LogLevel::Info, "<color=#ff0000>a</color> <b> 1<2", ColourTags::Strip),
              "[I] a <b> 1<2");
    // Without its closing bracket this is not a tag, so a message that was cut short keeps all its
    // text.
    EXPECT_EQ(TerminalLine(LogLevel::Info, "cut <color=Whi", ColourTags::Strip), "[I] cut <color=Whi");
}

TEST(LogFile, EachRunStartsAFreshLogAndKeepsTheLastFewBesideIt)
{
    Testing::TempFolder folder{"kestrune-log"};
    // Seven runs are more than are kept, so the oldest must drop out. The current log then holds
    // run 7, kestrune.log.1 run 6, kestrune.log.2 run 5, and so on.
    for (int run = 1; run <= 7; ++run)
    {
        // A new object each turn stands for a new start of the program. The files are read only
        // after the last one is gone.
        Kestrune::App::LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(folder.Path(), error)) << error;
        log.Write(LogLevel::Info, "run <color=White>" + std::to_string(run) + "</color>");
    }
    EXPECT_EQ(FileText(folder / "kestrune.log"), "[I] run <color=White>7</color>\n");
    for (int older = 1; older <= Kestrune::App::LogFile::KeptRuns; ++older)
        EXPECT_EQ(FileText(folder / ("kestrune.log." + std::to_string(older))),
                  "[I] run <color=White>" + std::to_string(7 - older) + "</color>\n");
    // The 5 is fixed here and holds only while KeptRuns is at most 4; raising the constant means
    // moving this number too.
    EXPECT_FALSE(fs::exists(folder / "kestrune.log.5"));
}

TEST(LogFile, AFolderThatCannotHoldItIsSaidAndTheRunGoesOn)
{
    Testing::TempFolder folder{"kestrune-log"};
    // A plain file where a folder is expected fails for every user, while a folder without write
    // permission would still let root through.
    std::ofstream(folder / "file") << "x";
    Kestrune::App::LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(folder / "file", error));
    EXPECT_NE(error.find("kestrune.log"), std::string::npos) << error;
    log.Write(LogLevel::Info, "nowhere"); // no file, no harm
}

// [SECTION] What `kestrune play` prints

class QuietPlay : public testing::Test
{
protected:
    // Without the two display variables the program has no desktop to open a window on and uses
    // the terminal view. The arguments go last and may be empty.
    Testing::CommandResult Play(const std::string& args) const
    {
        return Testing::RunShellLine("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(KESTRUNE_EXECUTABLE) +
                                     " play --speed 0 --data-dir " + (folder / "data").string() + " " + args);
    }
    // Made anew for each test, so its first Play starts at level 1. Several calls within one test
    // share the data folder and with it the saved progress.
    Testing::TempFolder folder{"kestrune-quiet"};
};

TEST_F(QuietPlay, NoLogLinesWithoutVerboseButTheLogFileHasThem)
{
    const Testing::CommandResult r = Play("");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("[I]"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("<color"), std::string::npos) << r.out;
    const std::string log = FileText(folder / "data" / "kestrune.log");
    EXPECT_NE(log.find("[I] New State => <color=White>InGame</Color>"), std::string::npos) << log;
    // The picture's legend comes first, the plain summary line last.
    EXPECT_NE(r.out.find("How to read the picture"), std::string::npos) << r.out;
    // Takes the last line: the search starts at size - 2 to step over the final newline. For
    // "a\nb\n" it starts at 2, finds the newline at 1, and the rest from 2 is "b\n".
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    // How long the bot takes is the game's business; the sentences' form is the view's.
    EXPECT_TRUE(std::regex_match(
        last, std::regex("1 level played: 1 won, 0 lost; 13 kills in [0-9]+ s of game time\\.\n")))
        << last;
    // A search, not a full match, as this sentence stands somewhere in the middle of the output.
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("Level 1 won in [0-9]+ s of game time: 3 waves cleared, 13 kills")))
        << r.out;
}

TEST_F(QuietPlay, VerbosePrintsTheLinesWithoutColourTagsAndJsonEndsWithJsonLines)
{
    const Testing::CommandResult r = Play("--verbose --json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("[I] New State => InGame Old State => PreGame"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("<color"), std::string::npos) << r.out;
    // Only the start of the object is compared, so fields after wins can be added without changing
    // this test.
    EXPECT_NE(r.out.find("{\"summary\":true,\"levels\":1,\"wins\":1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("levels played"), std::string::npos) << r.out;
}

TEST_F(QuietPlay, TheTerminalViewKeepsTheLevelWonForTheNextRun)
{
    ASSERT_EQ(Play("").code, 0);
    const Testing::CommandResult second = Play("");
    // The first run won level 1 and stored that in the shared data folder. The space after the 2
    // keeps a level such as 20 from matching.
    EXPECT_NE(second.out.find("Level 2 "), std::string::npos) << second.out;
}

TEST_F(QuietPlay, ADisplayThatShowsNothingFallsBackToTheTerminalViewInOneLine)
{
    const struct
    {
        // Assignments handed to env in front of the program; a row may hold several, separated by
        // spaces.
        const char* environment;
        const char* why;
    } cases[] = {
        // Nothing listens on display 97: SDL cannot open it.
        {"DISPLAY=:97", "No display (DISPLAY=:97 cannot be opened"},
        // Drivers that draw into nothing: a window there would run unseen and never be closed.
        {"DISPLAY=:97 SDL_VIDEODRIVER=offscreen", "No display (SDL's offscreen video driver shows nothing)"},
        {"DISPLAY=:97 SDL_VIDEODRIVER=dummy", "No display (SDL's dummy video driver shows nothing)"},
    };
    // Play() does not fit here, since it removes the DISPLAY that each row sets. The rows share
    // one data folder, so a win in one can move the next to a higher level, and the checks must
    // not name a level number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.environment);
        // Without a desktop bus the bus library's start-up allocations do not read as leaks
        // (docs/window.md).
        const Testing::CommandResult r = Testing::RunShellLine(
            "env -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: " + std::string(c.environment) + " " +
            KESTRUNE_EXECUTABLE + " play --speed 0 --data-dir " + (folder / "data").string());
        ASSERT_EQ(r.code, 0) << r.out;
        // Searching backwards from position 0 can match only at 0, so this asks whether the output
        // starts with the reason. The same form is used for the second line below.
        EXPECT_EQ(r.out.rfind(c.why, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("the greedy bot plays your current level here"), std::string::npos);
        // If there were no newline, find gives npos, and npos + 1 is 0: the whole output would be
        // taken, and the next check would fail on its first words.
        const std::string second = r.out.substr(r.out.find('\n') + 1);
        EXPECT_EQ(second.rfind("How to read the picture", 0), 0u) << "one line, then the terminal view:\n"
                                                                  << r.out;
        EXPECT_NE(r.out.find("1 level played"), std::string::npos) << r.out;
    }
}

TEST(RunOutput, KeepsTheExactLogTextsAndWritesTheLogFile)
{
    Testing::TempFolder folder{"kestrune-run"};
    std::ofstream(folder / "s.jsonl") << "{\"frames\": 2}\n";
    const Testing::CommandResult r = Testing::RunCommand("run --data-dir " + (folder / "data").string() +
                                                         " --script " + (folder / "s.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    // One string serves both checks, because run prints the colour tags unchanged, just as the
    // file holds them; play with --verbose strips them.
    const std::string line = "[I] On Scene Loaded <color=White>Splash</color> load mode => Single";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_NE(FileText(folder / "data" / "kestrune.log").find(line), std::string::npos);
}
} // namespace
