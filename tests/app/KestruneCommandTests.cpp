/*
 * Runs command lines of `kestrune` and judges each by its exit code and printed text. The tests
 * expect 0 for a normal end, 1 for a scenario whose awaited log line never comes, and 2 for a bad
 * command line, scenario or scene. Each test has its own temporary folder, which holds the
 * scenario scripts it writes and the data folder it passes on. Runs given the same data folder
 * share what was saved there, so the order of runs matters within a test but not between tests.
 */
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Result = Testing::CommandResult;
using Testing::RunCommand;
using namespace std::string_literals;

class KestruneCommand : public testing::Test
{
protected:
    // Must stay declared ahead of `dir`: members are initialised in declaration order, and `dir`
    // is a reference taken from this object.
    Testing::TempFolder folder{"kestrune-cmd"};
    const std::filesystem::path& dir = folder.Path();
    // Writes `text` to a file in the test's folder and returns its path for `--script`. A second
    // call with the same name replaces the file.
    std::string Script(const std::string& name, const std::string& text)
    {
        const auto path = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it. Writing a std::string also keeps NUL bytes inside
        // it.
        std::ofstream(path) << text;
        return path.string();
    }
    // The path comes last and unquoted, so a caller can append to it: `DataDir() + "a"` names the
    // sibling folder `dataa`.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
};
} // namespace

TEST_F(KestruneCommand, DebugSceneOfTheGameplayKitPlaysItsScenarioTwiceWithTheLevelKept)
{
    const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/gameplay-kit.jsonl";
    const Result first = RunCommand("run --scene GameplayKitDebug " + DataDir() + " --script " + script);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("[I] Land"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("[I] Kit health took 30: 70 left"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("[I] Kit health died from a hit of 30"), std::string::npos);
    EXPECT_NE(first.out.find("[I] Kit health revived"), std::string::npos);
    EXPECT_NE(first.out.find("DUMP {\"active\":true"), std::string::npos);
    EXPECT_NE(first.out.find("[I] Object level up to 2"), std::string::npos);

    // Same data folder as the first run. That run raised the level to 2, so this one has to carry
    // on from there and print level 3.
    const Result second = RunCommand("run --scene GameplayKitDebug " + DataDir() + " --script " + script);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find("[I] Object level 3"), std::string::npos)
        << "the level survives the first run:\n"
        << second.out;
    // A third run on the same data: printing level 1 would mean the stored level was lost.
    EXPECT_EQ(RunCommand("run --scene GameplayKitDebug " + DataDir() + " --script " + script)
                  .out.find("Object level 1"),
              std::string::npos);
}

TEST_F(KestruneCommand, TheSameSeedPrintsTheSameOutput)
{
    const std::string script =
        Script("s.jsonl", "{\"frames\": 3}\n{\"key\": \"D\"}\n{\"dump\": \"Dummy\"}\n");
    // The two runs get separate folders, `dataa` and `datab`, so the second can't start from what
    // the first saved. Only the seed and the script are shared.
    const Result a =
        RunCommand("run --scene GameplayKitDebug --seed 7 " + DataDir() + "a --script " + script);
    const Result b =
        RunCommand("run --scene GameplayKitDebug --seed 7 " + DataDir() + "b --script " + script);
    EXPECT_EQ(a.code, 0);
    // Compared as whole strings, so a clock time or the data folder's path in the output would
    // break this as surely as a different random draw.
    EXPECT_EQ(a.out, b.out);
}

TEST_F(KestruneCommand, ScenarioFaultsExitWithTwoAndNameTheLine)
{
    // The number in each message is the script's line, counted from 1: `fly` stands on the second
    // line, so its message starts with `:2:`.
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"frames\": 1}\n{\"fly\": 1}\n", ":2: unknown step \"fly\""},
        {"{\"frames\": 1}\n{\"dump\": \"Nobody\"}\n", ":2: no object at \"Nobody\""},
        {"{\"tap\": \"Nowhere\"}\n", ":1: no object at \"Nowhere\""},
        {"{\"key\": \"NotAKey\"}\n", ":1: unknown key \"NotAKey\""},
    };
    for (const auto& c : cases)
    {
        // Each case overwrites the same `bad.jsonl`.
        const Result r = RunCommand("run --scene GameplayKitDebug " + DataDir() + " --script " +
                                    Script("bad.jsonl", c.text));
        EXPECT_EQ(r.code, 2) << c.text << r.out;
        EXPECT_NE(r.out.find("error: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(KestruneCommand, UntilLogThatNeverComesFailsWithOne)
{
    // The scenario itself is well formed, so the code is 1 and not the 2 of a faulty script.
    // `max_seconds` bounds the wait for a line that never comes.
    const Result r = RunCommand("run --scene GameplayKitDebug " + DataDir() + " --script " +
                                Script("s.jsonl", "{\"until_log\": \"never\", \"max_seconds\": 0.5}\n"));
    EXPECT_EQ(r.code, 1) << r.out;
}

TEST_F(KestruneCommand, BadCommandLinesExitWithTwoAndHelpWithZero)
{
    EXPECT_EQ(RunCommand("run --scene X").code, 2);
    EXPECT_EQ(RunCommand("fly").code, 2);
    EXPECT_EQ(RunCommand("run --scene GameplayKitDebug --dt -1 --script x").code, 2);
    const Result help = RunCommand("run --help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--scene", "--data-dir", "--seed", "--dt", "--script"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(KestruneCommand, BadNumbersExitWithTwoAndOneLineNamingTheOptionOrTheLine)
{
    const std::string run = "run --scene GameplayKitDebug " + DataDir();
    // Removes both display variables from the child's environment, so the `play` cases can't open
    // a window on the machine running the tests. The line begins with `env`, hence RunShellLine
    // and the full executable path below.
    const std::string headless =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(KESTRUNE_EXECUTABLE) + " ";
    // A valid script, so that the number is the only fault in the cases using it.
    const std::string script = " --script " + Script("ok.jsonl", "{\"frames\": 1}\n");
    // The seed 18446744073709551616 is 2^64, one above the largest accepted. `1e3` is refused
    // although it equals 1000, as a count has to be written in plain digits. In s6 the `s` suffix
    // keeps the text after the NUL, which a plain literal would lose; `{"frames": 1}` fills
    // columns 1 to 13, so the NUL is at column 14. In s7 the key alone has 200000 bytes, past the
    // limit of 65536.
    const struct
    {
        std::string args;
        // The full expected line, without its line break or the pointer to the help.
        std::string line;
    } cases[] = {
        {run + " --dt nan" + script, "error: --dt: \"nan\" is not a finite number from 0.0001 to 1"},
        {run + " --dt inf" + script, "error: --dt: \"inf\" is not a finite number from 0.0001 to 1"},
        {run + " --seed -1" + script,
         "error: --seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {run + " --seed 18446744073709551616" + script,
         "error: --seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {"sim --levels 1e3 " + DataDir(), "error: --levels: \"1e3\" is not a whole number from 1 to 1000000"},
        {"play --speed nan " + DataDir(), "error: --speed: \"nan\" is not a finite number from 0 to 1000"},
        {"play --screenshot x.png --after -1 " + DataDir(),
         "error: --after: \"-1\" is not a finite number from 0 to 86400"},
        {"play --screenshot x.png --after 1e308 " + DataDir(),
         "error: --after: \"1e308\" is not a finite number from 0 to 86400"},
        {"play --screenshot \"\" " + DataDir(), "error: --screenshot: an empty name is not a file"},
        {run + " --script " + Script("s1.jsonl", "{\"seconds\": 1e308}\n"),
         "error: " + (dir / "s1.jsonl").string() +
             ":1: \"seconds\": expected a number of seconds from 0 to 86400"},
        {run + " --script " + Script("s2.jsonl", "{\"frames\": 1}\n{\"seconds\": 1e18}\n"),
         "error: " + (dir / "s2.jsonl").string() +
             ":2: \"seconds\": expected a number of seconds from 0 to 86400"},
        {run + " --script " + Script("s3.jsonl", "{\"hold\": [5, 5], \"seconds\": 1e308}\n"),
         "error: " + (dir / "s3.jsonl").string() +
             ":1: \"seconds\": expected a number of seconds from 0 to 86400"},
        {run + " --script " + Script("s4.jsonl", "{\"until_log\": \"x\", \"max_seconds\": 1e308}\n"),
         "error: " + (dir / "s4.jsonl").string() +
             ":1: \"max_seconds\": expected a number of seconds from 0 to 86400"},
        {run + " --script " + Script("s5.jsonl", "{\"frames\": 1, \"frames\": 9}\n"),
         "error: " + (dir / "s5.jsonl").string() + ":1: the key \"frames\" appears twice"},
        {run + " --script " + Script("s6.jsonl", "{\"frames\": 1}\0{\"fly\": 1}\n"s),
         "error: " + (dir / "s6.jsonl").string() + ":1: a NUL byte at column 14"},
        {run + " --script " + Script("s7.jsonl", "{\"" + std::string(200000, 'k') + "\": 1}\n"),
         "error: " + (dir / "s7.jsonl").string() + ":1: the line is longer than 65536 bytes"},
    };
    for (const auto& c : cases)
    {
        const Result r = Testing::RunShellLine(headless + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        // An option's fault also points to the command's help, on the same line.
        const bool withHelp = r.out.rfind(c.line + "; see 'kestrune ", 0) == 0 &&
                              r.out.find('\n') == r.out.size() - 1;
        // Accepts the exact line, or the line followed by the help pointer. For the latter the
        // text must start at offset 0 and the first line break must be the last character, so
        // extra output before or after fails.
        EXPECT_TRUE(r.out == c.line + "\n" || withHelp) << r.out << c.args.substr(0, 300);
    }
}

TEST_F(KestruneCommand, AnUnknownSceneIsAnError)
{
    // The script is valid, leaving the scene's name as the only fault. It's reported as an `[E]`
    // log line.
    const Result r = RunCommand("run --scene Atlantis " + DataDir() + " --script " +
                                Script("s.jsonl", "{\"frames\": 1}\n"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("[E] Scene 'Atlantis'"), std::string::npos) << r.out;
}

TEST_F(KestruneCommand, StartsOnTheSplashAndReachesTheGameThroughItsProgressCaption)
{
    const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/startup.jsonl";
    // No `--scene` here: the run begins at the game's own first scene.
    const Result r = RunCommand("run " + DataDir() + " --script " + script);
    ASSERT_EQ(r.code, 0) << r.out;
    // Gives the offset of the first occurrence, so comparing two offsets tells which text was
    // printed first.
    const auto at = [&](const std::string& text) { return r.out.find(text); };
    // Each drawn frame shows the progress the engine reached in it.
    EXPECT_NE(at("\"text\":\"5 / 100\""), std::string::npos) << r.out;
    EXPECT_NE(at("\"text\":\"10 / 100\""), std::string::npos) << r.out;
    // The colour tags are part of the printed text and must match exactly, including the mixed
    // case of `<color=White>` and `</Color>`.
    const auto pregame =
        at("[I] New State => <color=White>PreGame</Color> Old State => <color=White>None</Color>");
    const auto loaded = at("[I] On Scene Loaded <color=White>Game</color> load mode => Single");
    const auto started = at("[I] Action => <color=White>StartGame</Color>");
    const auto paused = at("[I] Action => <color=White>Pause</Color>");
    ASSERT_NE(pregame, std::string::npos);
    // A missing text yields npos, the largest size_t. Without this check `loaded < started` would
    // hold even if the game never started.
    ASSERT_NE(started, std::string::npos);
    EXPECT_LT(pregame, loaded);
    EXPECT_LT(loaded, started);
    EXPECT_LT(started, paused) << "focus loss during play pauses";
    EXPECT_EQ(r.out.find("[W]"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[E]"), std::string::npos) << r.out;
}
