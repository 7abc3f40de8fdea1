// The difficulty curve through the real command: the human-paced bot and the greedy bot play a sample
// of levels, each run on a fresh data folder, and the greedy bot plays a hundred levels in one run.
#include "tests/support/CommandRunner.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

namespace
{
using Testing::RunShellLine;

// Plays `bot` on each of `levels` for seeds 1 to `seeds`, in parallel processes; the wins per level.
std::map<int, int> Wins(const std::string& bot, const std::string& levels, int seeds)
{
    // One line per run: "<level> <result>"; a run that fails prints nothing and so counts as no win.
    const std::string line = "for l in " + levels + "; do for s in $(seq 1 " + std::to_string(seeds) +
                             "); do echo $l $s; done; done | xargs -P 6 -n 2 sh -c '" +
                             std::string(KESTRUNE_EXECUTABLE) + " sim --quiet --bot " + bot +
                             " --level $0 --seed $1 | head -n 1 | sed \"s/^/$0 /\"'";
    const auto r = RunShellLine(line);
    std::map<int, int> wins;
    std::istringstream in(r.out);
    int level = 0;
    std::string json;
    while (in >> level && std::getline(in, json))
    {
        const auto d = nlohmann::json::parse(json, nullptr, false);
        wins[level] += d.is_object() && d.value("result", "") == "Win" ? 1 : 0;
    }
    return wins;
}

// Levels 1, 5 and 9 for seeds 1 to 5: the human-paced bot wins level 1 at least as often as level 5,
// and level 5 at least as often as level 9; the greedy bot wins every run.
TEST(Curve, ASampleOfLevelsKeepsTheCurvesOrder)
{
    const std::map<int, int> human = Wins("human", "1 5 9", 5);
    const std::map<int, int> greedy = Wins("greedy", "1 5 9", 5);
    for (const int level : {1, 5, 9})
        EXPECT_EQ(greedy.count(level) ? greedy.at(level) : 0, 5) << "level " << level;
    const auto of = [&human](int level) { return human.count(level) ? human.at(level) : 0; };
    EXPECT_GE(of(1), of(5));
    EXPECT_GE(of(5), of(9));
    EXPECT_GE(of(1), 4) << "the first level is won by a player at a person's pace";
    std::printf("[ curve  ] human wins of 5: level 1 %d, level 5 %d, level 9 %d\n", of(1), of(5), of(9));
}

// A lethal hit kills even when a level's factor leaves a remainder below the health's change threshold
// (level 32 once lost this way), and the levels past the authored ones stay winnable.
TEST(Curve, TheGreedyBotWinsAHundredLevelsInOneRun)
{
    const auto r = RunShellLine(std::string(KESTRUNE_EXECUTABLE) + " sim --quiet --level 1 --levels 100");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream in(r.out);
    int levels = 0;
    for (std::string line; std::getline(in, line);)
    {
        const auto d = nlohmann::json::parse(line, nullptr, false);
        if (!d.is_object() || d.contains("summary")) continue;
        ++levels;
        EXPECT_EQ(d.value("result", ""), "Win") << line;
    }
    EXPECT_EQ(levels, 100);
}
} // namespace
