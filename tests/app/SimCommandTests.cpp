#include "engine/storage/Storage.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Testing::RunCommand;

// The JSON lines of a sim run (the per-level lines and the summary), parsed, in order.
std::vector<nlohmann::json> JsonLines(const std::string& out)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{')
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

std::vector<std::string> Lines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class SimCommand : public testing::Test
{
protected:
    Testing::TempFolder folder{"kestrune-sim"};
    std::string DataDir() const { return (folder.Path() / "data").string(); }
};

TEST_F(SimCommand, BadInputGivesOneErrorLineAndExitCodeTwo)
{
    const std::string file = (folder.Path() / "not-a-folder").string();
    std::ofstream(file) << "x";
    const struct
    {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"sim --level 0", "--level"},
        {"sim --levels -1", "--levels"},
        {"sim --levels 0", "--levels"},
        {"sim --bot clever", "--bot"},
        {"sim --bot Human", "--bot"},
        {"sim --seed x", "--seed"},
        {"sim --data-dir " + file, "not a folder"},
        {"sim --level 101 --bot none --quiet", "beyond the game's 100 levels"},
        {"sim --unknown", "--unknown"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        const auto r = RunCommand(c.args);
        EXPECT_EQ(r.code, 2);
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

TEST_F(SimCommand, NoBotLosesLevelOneAndPrintsEveryField)
{
    for (const int seed : {1, 2, 3})
    {
        SCOPED_TRACE(seed);
        const auto r = RunCommand("sim --bot none --quiet --seed " + std::to_string(seed));
        ASSERT_EQ(r.code, 0) << r.out;
        const auto lines = JsonLines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        const nlohmann::json& level = lines[0];
        EXPECT_EQ(level["level"], 1);
        EXPECT_EQ(level["result"], "Lose");
        EXPECT_EQ(level["waves"], 0);
        EXPECT_EQ(level["kills"], 0);
        EXPECT_EQ(level["money"], 20);
        EXPECT_EQ(level["purchases"], 0);
        EXPECT_EQ(level["merges"], 0);
        EXPECT_GT(level["sim_seconds"].get<double>(), 5.0);
        EXPECT_EQ(lines[1]["summary"], true);
        EXPECT_EQ(lines[1]["levels"], 1);
        EXPECT_EQ(lines[1]["losses"], 1);
    }
}

TEST_F(SimCommand, PlaysTheLevelsAskedForInOrder)
{
    const auto r = RunCommand("sim --bot none --quiet --level 9 --levels 3");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]["level"], 9 + i);
    EXPECT_EQ(lines[3]["levels"], 3);
}

// A save store edited by hand: a level beyond the game's levels and a negative balance. The game
// starts, says what it corrected, plays the last level, and the battle opens with the first price.
TEST_F(SimCommand, OddStoredValuesAreCorrectedWithAWarning)
{
    {
        Engine::Storage storage;
        ASSERT_TRUE(storage.Open(DataDir()));
        storage.Saves().Save("CurrentLevelKey", 500);
        storage.Saves().Save("CurrentWalletValueMoney", -50);
    }
    const auto r = RunCommand("sim --bot none --data-dir " + DataDir());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(
        r.out.find("[W] LevelsManager: the stored current level 500 is outside 1 to 100; playing level 100"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[W] Wallet Money: the stored balance -50 is negative; using 0"), std::string::npos)
        << r.out;
    const auto lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["level"], 100);
    EXPECT_EQ(lines[0]["money"], 20);
}

TEST_F(SimCommand, SimWithoutADataFolderLeavesNoFolderBehind)
{
    // The sim's own scratch folder goes under TMPDIR; point it at an empty folder of this test's.
    const std::filesystem::path scratch = folder.Path() / "tmp";
    std::filesystem::create_directories(scratch);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    const auto r = RunCommand("sim --bot none --quiet");
    ::unsetenv("TMPDIR");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}
} // namespace

namespace
{
// Thirty levels in one process: every level's scene is loaded afresh, so neither the live scene objects
// nor the memory grow from level to level. Levels past the twentieth repeat the last ten authored
// ones, so levels 16-20 and 26-30 play the same content.
TEST_F(SimCommand, ThirtyLevelsInOneRunKeepObjectsAndMemoryFlat)
{
    const auto r = RunCommand("sim --levels 30 --stats --quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 31u) << r.out;
    long long early = 0, late = 0;
    for (int level = 16; level <= 20; ++level)
        early = std::max(early, lines[static_cast<std::size_t>(level - 1)]["objects"].get<long long>());
    for (int level = 26; level <= 30; ++level)
        late = std::max(late, lines[static_cast<std::size_t>(level - 1)]["objects"].get<long long>());
    EXPECT_GT(early, 0);
    EXPECT_LE(late, early + early / 10) << r.out;
    // A quarter on top of the first level's peak: the sanitizers' own bookkeeping grows with the run.
    EXPECT_LT(lines[29]["peak_mb"].get<double>(), lines[0]["peak_mb"].get<double>() * 1.25) << r.out;
}
} // namespace
