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
        const auto lines = Testing::OutputLines(r.out);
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

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A save store edited by hand: levels outside the game's and a negative balance. The game starts,
// says once what it corrected, plays the level it names, and the battle opens with the first price.
TEST_F(SimCommand, OddStoredValuesAreCorrectedWithOneWarningEach)
{
    const struct
    {
        std::string name;
        std::vector<std::pair<std::string, int>> stored;
        std::vector<std::string> warnings;
        int level;
    } cases[] = {
        {"beyond the levels, negative money",
         {{"CurrentLevelKey", 500}, {"CurrentWalletValueMoney", -50}},
         {"[W] LevelsManager: the stored current level 500 is outside 1 to 100; playing level 100",
          "[W] Wallet Money: the stored balance -50 is negative; using 0"},
         100},
        {"below one",
         {{"CurrentLevelKey", 0}, {"CurrentContinuesLevelKey", -7}},
         {"[W] LevelsManager: the stored CurrentLevelKey 0 is below 1; using 1",
          "[W] LevelsManager: the stored CurrentContinuesLevelKey -7 is below 1; using 1"},
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(DataDir());
        {
            Engine::Storage storage;
            ASSERT_TRUE(storage.Open(DataDir()));
            for (const auto& [key, value] : c.stored)
                storage.Saves().Save(key, value);
        }
        const auto r = RunCommand("sim --bot none --data-dir " + DataDir());
        ASSERT_EQ(r.code, 0) << r.out;
        for (const std::string& warning : c.warnings)
            EXPECT_EQ(Count(r.out, warning), 1u) << warning << "\n" << r.out;
        EXPECT_EQ(Count(r.out, " the stored "), c.warnings.size()) << r.out;
        const auto lines = JsonLines(r.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]["level"], c.level);
        EXPECT_EQ(lines[0]["money"], 20);
    }
}

// Stored counters at the largest int: a win keeps the continuous level there instead of wrapping it
// to a negative number (which the next run would warn about and reset).
TEST_F(SimCommand, AWinAtTheLargestContinuousLevelKeepsItThere)
{
    {
        Engine::Storage storage;
        ASSERT_TRUE(storage.Open(DataDir()));
        storage.Saves().Save("CurrentContinuesLevelKey", 2147483647);
    }
    const auto won = RunCommand("sim --quiet --data-dir " + DataDir());
    ASSERT_EQ(won.code, 0) << won.out;
    ASSERT_EQ(JsonLines(won.out)[0]["result"], "Win") << won.out;
    const auto next = RunCommand("sim --bot none --data-dir " + DataDir());
    ASSERT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(Count(next.out, " the stored "), 0u) << next.out;
    EXPECT_EQ(JsonLines(next.out)[0]["level"], 2);
    Engine::Storage storage;
    ASSERT_TRUE(storage.Open(DataDir()));
    EXPECT_EQ(storage.Saves().Load("CurrentContinuesLevelKey", 0), 2147483647);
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
    // Under the address sanitizer freed memory waits in its quarantine (256 MB by default) before it is
    // used again, so a run that loads thirty scenes reads as growing by what it freed; a small quarantine
    // leaves the game's own growth. Other builds ignore the variable.
    const auto r =
        Testing::RunShellLine("ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=16\" " +
                              std::string(KESTRUNE_EXECUTABLE) + " sim --levels 30 --stats --quiet");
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
    // A level's wave templates are built when it is first played, so the peak rises until level 20 has
    // played every authored level once; from there ten more levels may add at most a quarter (the
    // sanitizers' own bookkeeping grows with the run).
    EXPECT_LT(lines[29]["peak_mb"].get<double>(), lines[19]["peak_mb"].get<double>() * 1.25) << r.out;
}
} // namespace
