#include "app/Scenario.h"

#include <gtest/gtest.h>

using Kestrune::App::ParseScenario;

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
    std::vector<std::string> kinds;
    for (const auto& step : s->steps)
        kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"frames", "seconds", "key", "focus", "dump", "until_log",
                                               "tap", "hold", "drag", "swipe", "state", "quit"}));
    EXPECT_EQ(s->steps[1].line, 3);
}

TEST(Scenario, FaultsNameTheFileLineAndReason)
{
    const struct
    {
        const char* line;
        const char* why;
    } cases[] = {
        {"{\"frames\": 3", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"jump\": 1}", "unknown step jump"},
        {"{\"frames\": -1}", "whole number of frames"},
        {"{\"frames\": 1.5}", "whole number of frames"},
        {"{\"seconds\": \"x\"}", "number of seconds"},
        {"{\"quit\": false}", "expected true"},
        {"{\"key\": \"S\", \"hold\": \"LeftShift\"}", "list of key names"},
        {"{\"key\": \"S\", \"speed\": 2}", "unknown option \"speed\""},
        {"{\"until_log\": \"x\"}", "needs \"max_seconds\""},
        {"{\"drag\": \"A\"}", "needs \"to\""},
        {"{\"tap\": [1]}", "object path or [x, y]"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ParseScenario(std::string("{\"frames\": 1}\n") + c.line + "\n", "f.jsonl", error))
            << c.line;
        EXPECT_EQ(error.rfind("f.jsonl:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}
