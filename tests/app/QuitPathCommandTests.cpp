// How the `kestrune` command ends: the last level of a sim, the end of headless play, and a quit signal
// (SIGINT, SIGTERM, SIGHUP) all go through the application's quit notice, so the framework saves and
// the next run starts where this one stopped.

#include "engine/storage/Storage.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Testing::CommandResult;

// The per-level JSON lines of a sim or headless play run, in order (the summary left out).
std::vector<nlohmann::json> LevelLines(const std::string& out)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"level\"", 0) == 0) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

class QuitPath : public testing::Test
{
protected:
    std::string Kestrune(const std::string& args) const
    {
        return std::string(KESTRUNE_EXECUTABLE) + " " + args + " --data-dir " + data.string();
    }
    // What the next run starts on: nobody plays, so the line shows the stored level and money.
    nlohmann::json NextRun() const
    {
        const CommandResult r = Testing::RunShellLine(Kestrune("sim --bot none --quiet"));
        const auto lines = LevelLines(r.out);
        EXPECT_EQ(r.code, 0) << r.out;
        return lines.empty() ? nlohmann::json{} : lines.front();
    }
    // Runs `command`, sends it `signal` once its output shows `mark`; the exit code is in the output.
    CommandResult Signalled(const std::string& command, const std::string& mark,
                            const std::string& signal) const
    {
        const fs::path script = folder.Path() / "signal.sh";
        std::ofstream(script) << Testing::SignalWhenScript(command, (folder.Path() / "out.txt").string(),
                                                           mark, signal);
        return Testing::RunShellLine("sh " + script.string());
    }

    Testing::TempFolder folder{"kestrune-quit"};
    const fs::path data = folder.Path() / "data";
};

TEST_F(QuitPath, AWonLevelAndItsMoneyReachTheNextRunAfterHeadlessPlayAndSim)
{
    const struct
    {
        std::string before;
        std::string args;
    } cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "play --speed 0 --json"},
        {"", "sim --quiet"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        fs::remove_all(data);
        const CommandResult first = Testing::RunShellLine(c.before + " " + Kestrune(c.args));
        ASSERT_EQ(first.code, 0) << first.out;
        const auto played = LevelLines(first.out);
        ASSERT_EQ(played.size(), 1u) << first.out;
        ASSERT_EQ(played[0]["result"], "Win") << first.out;

        const nlohmann::json next = NextRun();
        EXPECT_EQ(next["level"], 2);
        EXPECT_EQ(next["money"], played[0]["money"]);
    }
}

// The signal comes once a level has been reported: that level's win is kept, and the level cut short
// is neither reported nor counted.
TEST_F(QuitPath, QuitSignalsEndASimThroughTheQuitPathWithTheirExitCodes)
{
    const struct
    {
        std::string signal;
        int code;
    } cases[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.signal);
        fs::remove_all(data);
        const CommandResult r = Signalled(Kestrune("sim --quiet --levels 1000"), "\"result\"", c.signal);
        EXPECT_EQ(Testing::SignalledExitCode(r.out), c.code) << r.out;
        const auto played = LevelLines(r.out);
        ASSERT_FALSE(played.empty()) << r.out;
        ASSERT_LT(played.size(), 1000u) << r.out;
        EXPECT_EQ(NextRun()["level"], played.back()["level"].get<int>() + 1) << r.out;
    }
}

// A scenario run that won level 1 and waits, and headless play in the middle of its battle: the quit
// signal saves what the run holds (the advanced level; the counters every save writes).
TEST_F(QuitPath, QuitSignalsEndAScenarioRunAndHeadlessPlayThroughTheQuitPath)
{
    const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/win-then-wait.jsonl";
    const CommandResult run = Signalled(Kestrune("run --script " + script), "STATE ", "TERM");
    EXPECT_EQ(Testing::SignalledExitCode(run.out), 143) << run.out;
    EXPECT_EQ(NextRun()["level"], 2) << run.out;

    fs::remove_all(data);
    const CommandResult play = Signalled(
        "env -u DISPLAY -u WAYLAND_DISPLAY " + Kestrune("play --bot none --speed 20"), "pad ", "INT");
    EXPECT_EQ(Testing::SignalledExitCode(play.out), 130) << play.out;
    Engine::Storage storage;
    ASSERT_TRUE(storage.Open(data));
    EXPECT_TRUE(storage.Saves().HasKey("CurrentLevelKey")) << play.out;
    EXPECT_EQ(storage.Saves().Load("CurrentLevelKey", 0), 1);
}

// Past a file-size limit a write fails instead of stopping the process: the store says it cannot be
// written, the sim plays on and ends normally.
TEST_F(QuitPath, AFileSizeLimitMakesTheStoresKeepToMemoryInsteadOfKillingTheRun)
{
    ASSERT_EQ(Testing::RunShellLine(Kestrune("sim --quiet")).code, 0);
    const CommandResult r = Testing::RunShellLine("ulimit -f 0; exec " + Kestrune("sim --bot none"));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("kept in memory"), std::string::npos) << r.out;
    ASSERT_EQ(LevelLines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(LevelLines(r.out)[0]["level"], 2) << "the level committed before is read:\n" << r.out;
}
} // namespace
