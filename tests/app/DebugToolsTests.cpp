#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
struct DebugCase
{
    const char* name;
    const char* options;
    bool debugTools;
};

class DebugTools : public testing::TestWithParam<DebugCase>
{
};

// The test tool keeps the debug panel and keys; --no-debug plays as a player would: the panel stays
// hidden after Play and left Shift + W does not win.
TEST_P(DebugTools, FollowTheRunCommandsSwitch)
{
    Testing::TempFolder folder{"kestrune-debug"};
    const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/debug-tools.jsonl";
    const auto r = Testing::RunCommand("run " + std::string(GetParam().options) + " --data-dir " +
                                       (folder.Path() / "data").string() + " --script " + script);
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    ASSERT_EQ(r.states.size(), 1u) << r.out;
    EXPECT_EQ(r.dumps[0]["active"], GetParam().debugTools) << "the debug panel";
    EXPECT_EQ(r.states[0]["state"], GetParam().debugTools ? "Win" : "InGame");
    EXPECT_EQ(r.states[0]["menus"]["Win"], GetParam().debugTools);
}

INSTANTIATE_TEST_SUITE_P(Run, DebugTools,
                         testing::Values(DebugCase{"AsTheTestTool", "", true},
                                         DebugCase{"AsAPlayer", "--no-debug", false}),
                         [](const testing::TestParamInfo<DebugCase>& p) { return p.param.name; });
} // namespace
