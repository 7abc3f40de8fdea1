/*
 * Exercises the scenario reader and the runner that plays what it read. Most tests pass JSON-lines
 * text straight to ParseScenario and look at either the steps it returned or the error string it
 * filled. One test goes further and hands the parsed scenario to a ScenarioRunner over a live
 * GameHost, counting frames through a hook. The last one also reads a file from disk, to reach the
 * limit on file size.
 */
#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using Kestrune::App::ParseScenario;
using namespace std::string_literals;

TEST(Scenario, ReadsEveryStepKindWithItsOptions)
{
    const std::string text = R"({"frames": 3}

{"seconds": 0.5}
{"key": "S", "hold": ["LeftShift"]}
{"focus": false}
{"dump": "Manager"}
{"until_log": "Wave done", "max_seconds": 30}
{"tap": "Board/Tile 1"}
{"hold": [10, 20], "seconds": 0.6}
{"drag": "A", "to": [1, 2], "hold": 0.5, "seconds": 0.2}
{"swipe": [0, -200]}
{"state": true}
{"quit": true}
)";
    std::string error;
    const auto s = ParseScenario(text, "s.jsonl", error);
    ASSERT_TRUE(s) << error;
    // "hold" and "seconds" appear both as steps and as options of other steps, so comparing the
    // whole list also shows that an option is not taken for the kind of its step.
    std::vector<std::string> kinds;
    for (const auto& step : s->steps)
        kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"frames", "seconds", "key", "focus", "dump", "until_log",
                                               "tap", "hold", "drag", "swipe", "state", "quit"}));
    // The second step stands on the third line because of the empty line after the first; blank
    // lines count, so a fault can be found by its number in the text.
    EXPECT_EQ(s->steps[1].line, 3);
}

TEST(Scenario, FaultsNameTheFileLineAndReason)
{
    const struct
    {
        // A std::string and not a C string, as one case goes on after a NUL byte. The NUL follows
        // the 13 characters of the first object, hence column 14.
        std::string line;
        const char* why;
    } cases[] = {
        {"{\"frames\": 3", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"jump\": 1}", "unknown step \"jump\""},
        {"{\"frames\": -1}", "whole number of frames"},
        {"{\"frames\": 1.5}", "whole number of frames"},
        {"{\"seconds\": \"x\"}", "number of seconds"},
        {"{\"quit\": false}", "expected true"},
        {"{\"key\": \"S\", \"hold\": \"LeftShift\"}", "list of key names"},
        {"{\"key\": \"S\", \"speed\": 2}", "unknown option \"speed\""},
        {"{\"until_log\": \"x\"}", "needs \"max_seconds\""},
        {"{\"drag\": \"A\"}", "needs \"to\""},
        {"{\"tap\": [1]}", "object path or [x, y]"},
        {"{\"seconds\": 1e308}", "a number of seconds from 0 to 86400"},
        {"{\"seconds\": 1e18}", "a number of seconds from 0 to 86400"},
        {"{\"hold\": [1, 2], \"seconds\": 1e308}", "\"seconds\": expected a number of seconds from 0"},
        {"{\"until_log\": \"x\", \"max_seconds\": 1e308}", "\"max_seconds\": expected a number of seconds"},
        {"{\"drag\": \"A\", \"to\": [1, 2], \"seconds\": 86401}",
         "\"seconds\": expected a number of seconds"},
        {"{\"frames\": 18446744073709551615}", "whole number of frames from 0 to 10000000"},
        {"{\"tap\": [1e308, 0]}", "object path or [x, y] screen pixels"},
        {"{\"swipe\": [0, -1e39]}", "expected [x, y] screen pixels"},
        {"{\"frames\": 1, \"frames\": 2}", "the key \"frames\" appears twice"},
        {"{\"drag\": \"A\", \"to\": {\"x\": 1, \"x\": 2}}", "the key \"x\" appears twice"},
        {"{\"frames\": 1}\0{\"quit\": false}"s, "a NUL byte at column 14"},
        {R"({"fly\n\u001b[2J": 1})", R"(unknown step "fly\n\x1b[2J")"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ParseScenario("{\"frames\": 1}\n" + c.line + "\n", "f.jsonl", error)) << c.line;
        EXPECT_EQ(error.rfind("f.jsonl:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// A "seconds" step runs whole frames of the run's step, a part frame counting as one; the step is a
// float, so 0.18 s of 0.01 s frames is 18 frames, not the 19 its float quotient would round up to.
TEST(ScenarioRunner, SecondsRunWholeFramesOfTheStep)
{
    const struct
    {
        double seconds;
        float dt;
        // A part frame counts as one: 0.185 s is 18.5 frames of 0.01 s and gives 19, and 0.001 s
        // is a tenth of a frame and gives 1.
        int frames;
    } cases[] = {
        {0.18, 0.01f, 18}, {0.5, 0.01f, 50}, {1.0, 1.0f / 60.0f, 60}, {0.185, 0.01f, 19}, {0.001, 0.01f, 1},
    };
    Testing::TempFolder folder{"kestrune-frames"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        Kestrune::App::GameHost host({KESTRUNE_ASSETS_DIR, (folder.Path() / "data").string(), 1, c.dt});
        ASSERT_TRUE(host.LoadFirstScene("GameplayKitDebug"));
        int frames = 0;
        host.SetFrameHooks([&frames] { ++frames; }, {});
        std::string error;
        const auto scenario =
            ParseScenario("{\"seconds\": " + std::to_string(c.seconds) + "}\n", "frames", error);
        ASSERT_TRUE(scenario) << error;
        EXPECT_EQ(Kestrune::App::ScenarioRunner(host).Run(*scenario), 0);
        EXPECT_EQ(frames, c.frames);
        // The hook refers to the local `frames`, which is destroyed before `host`, so it is taken
        // off while the counter still exists.
        host.SetFrameHooks({}, {});
    }
}

TEST(Scenario, OversizedFilesAndLinesAreRefusedWithoutEchoingThem)
{
    std::string error;
    // With its key of 100000 bytes the line is over the limit of 65536, and the error names the
    // limit without quoting the key.
    const std::string longKey(100000, 'k');
    EXPECT_FALSE(ParseScenario("{\"" + longKey + "\": 1}\n", "f.jsonl", error));
    EXPECT_EQ(error, "f.jsonl:1: the line is longer than 65536 bytes");
    // This key fits the line limit, so it gets as far as the unknown-step error, which quotes 64
    // of its 1000 bytes and counts the other 936.
    const std::string key(1000, 'k');
    EXPECT_FALSE(ParseScenario("{\"" + key + "\": 1}\n", "f.jsonl", error));
    EXPECT_EQ(error, "f.jsonl:1: unknown step \"" + key.substr(0, 64) + "\" (and 936 more bytes)");

    Testing::TempFolder folder;
    const std::string path = (folder.Path() / "big.jsonl").string();
    {
        std::ofstream out(path, std::ios::binary);
        const std::string lines(1 << 20, '\n');
        // The loop runs 17 times over 1 MiB of newlines, which makes a file of 17 MiB, one past
        // the limit. The fault belongs to the file as a whole, so the expected line number is 0.
        for (int i = 0; i <= 16; ++i)
            out << lines;
    }
    EXPECT_FALSE(Kestrune::App::ReadScenario(path, error));
    EXPECT_EQ(error, path + ":0: the scenario file is larger than 16 MiB");
}
