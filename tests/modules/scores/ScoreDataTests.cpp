/*
 * Checks how a score applies changes, tracks its best value and decides what to save. The score
 * raises up to three events per change, and the tests write them into one journal, so their
 * relative order is checked along with their contents. A change sets the current score, reports
 * the modification with the best from before it, and only then raises the best. Parameterised
 * cases cover the floor at zero, the integer limits and the operations that flag a save. Only the
 * best score is looked up in the store, under a key made from the score's identifier.
 */
#include "modules/scores/ScoreData.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <climits>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using Loomwork::Modules::ScoreSystem::ScoreData;
using ModulesTest::Journal;

namespace
{
// Doubled braces are literal braces in fmt, so the result looks like "{5, 0, 5, Add}": current
// score, best, amount, operation.
std::string Format(const ScoreData::ScoreModifyData& d)
{
    return fmt::format("{{{}, {}, {}, {}}}", d.CurrentScore, d.BestScore, d.ModifiedAmount,
                       ModulesTest::Name(d.Operation));
}

// The three events share one journal. With separate ones, the order between different events would
// be lost.
void RecordAll(ScoreData& score, Journal& journal)
{
    ModulesTest::Record(score.OnScoreChanged, journal, "score");
    ModulesTest::Record(score.OnScoreModified, journal, "modified", Format);
    ModulesTest::Record(score.OnBestScoreChanged, journal, "best");
}

class ScoreDataTest : public testing::Test
{
protected:
    // A score set up from an empty store, journal recording from then on.
    ScoreData& Make(int startAmount = 0, bool allowBelow0 = false)
    {
        // The identifier is set before Setup because the store key is built from it. Listeners
        // come last, so the events of Setup itself stay out of the journal.
        score.scoreID = "Main";
        score.startAmount = startAmount;
        score.allowBelow0 = allowBelow0;
        score.Setup();
        RecordAll(score, journal);
        return score;
    }

    ModulesTest::GameRun run;
    ScoreData score;
    Journal journal;
};
} // namespace

TEST_F(ScoreDataTest, FirstAddOnAFreshScoreIsANewBestInEventOrder)
{
    Make();
    EXPECT_EQ(score.CurrentScore(), 0);
    EXPECT_EQ(score.BestScore(), 0);
    score.Add(5);
    EXPECT_EQ(score.CurrentScore(), 5);
    EXPECT_EQ(score.BestScore(), 5);
    EXPECT_TRUE(score.HasBestScore());
    // The modified record still carries the best from before the change.
    EXPECT_EQ(journal, (Journal{"score 5", "modified {5, 0, 5, Add}", "best 5"}));
}

// 5 and 8 are new bests. Adding 0 leaves 8, which only equals the best, so the flag drops: it
// describes the latest change, not whether the score stands at its best. Removing 2 keeps it down
// and the best stays 8.
TEST_F(ScoreDataTest, HasBestScoreFollowsEachChangeAndAnEqualScoreIsNoNewBest)
{
    Make();
    score.Add(5);
    score.Add(3);
    EXPECT_TRUE(score.HasBestScore());
    score.Add(0);
    EXPECT_EQ(score.CurrentScore(), 8);
    EXPECT_FALSE(score.HasBestScore());
    score.Remove(2);
    EXPECT_FALSE(score.HasBestScore());
    EXPECT_EQ(score.BestScore(), 8);
}

// One operation on a score that stands at `before` (reached with SetScore, so the best is `before`
// too, or the start amount when that is higher).
struct ScoreChangeCase
{
    const char* name;
    friend void PrintTo(const ScoreChangeCase& c, std::ostream* os) { *os << c.name; }
    bool allowBelow0;
    int before;
    std::function<void(ScoreData&)> operation;
    int expectedScore;
    int expectedBest;
    // The complete list of events in order, so an extra event fails the case as much as a missing
    // one.
    Journal expectedJournal;
};

class ScoreChangeTest : public ScoreDataTest, public testing::WithParamInterface<ScoreChangeCase>
{
};

TEST_P(ScoreChangeTest, AppliesTheChangeRuleAndReportsIt)
{
    const ScoreChangeCase& c = GetParam();
    Make(0, c.allowBelow0);
    // Brings the score to its starting point through the normal change path, so those events are
    // cleared before the operation under test. With a negative `before`, the best stays at the
    // start amount of 0.
    score.SetScore(c.before);
    journal.clear();
    c.operation(score);
    EXPECT_EQ(score.CurrentScore(), c.expectedScore);
    EXPECT_EQ(score.BestScore(), c.expectedBest);
    EXPECT_EQ(journal, c.expectedJournal);
}

// The reported amount is the one asked for, not the one applied: removing 10 from 4 stops at 0 but
// reports 10. Setting and resetting report 0 with the operation Reset. A change that leaves the
// score equal skips the score event but still reports the modification. At the limits, 4 + INT_MAX
// stays at INT_MAX, and -4 - INT_MAX, which would be three below INT_MIN, stays at INT_MIN.
// ResetCompletely lowers the best first, so its record already carries 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreChangeTest,
    testing::Values(ScoreChangeCase{"RemoveFloorsAtZero",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.Remove(10); },
                                    0,
                                    4,
                                    {"score 0", "modified {0, 4, 10, Remove}"}},
                    ScoreChangeCase{"RemoveBelowZeroWhenAllowed",
                                    true,
                                    4,
                                    [](ScoreData& s) { s.Remove(10); },
                                    -6,
                                    4,
                                    {"score -6", "modified {-6, 4, 10, Remove}"}},
                    ScoreChangeCase{"AddZeroStillReports",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.Add(0); },
                                    4,
                                    4,
                                    {"modified {4, 4, 0, Add}"}},
                    ScoreChangeCase{"NegativeAddFloorsAtZero",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.Add(-9); },
                                    0,
                                    4,
                                    {"score 0", "modified {0, 4, -9, Add}"}},
                    ScoreChangeCase{"NegativeSetScoreFloorsAtZero",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.SetScore(-3); },
                                    0,
                                    4,
                                    {"score 0", "modified {0, 4, 0, Reset}"}},
                    ScoreChangeCase{"NegativeSetScoreWhenAllowed",
                                    true,
                                    4,
                                    [](ScoreData& s) { s.SetScore(-3); },
                                    -3,
                                    4,
                                    {"score -3", "modified {-3, 4, 0, Reset}"}},
                    ScoreChangeCase{"SetScoreAboveBest",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.SetScore(9); },
                                    9,
                                    9,
                                    {"score 9", "modified {9, 4, 0, Reset}", "best 9"}},
                    ScoreChangeCase{"ResetScoreKeepsTheBest",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.ResetScore(); },
                                    0,
                                    4,
                                    {"score 0", "modified {0, 4, 0, Reset}"}},
                    ScoreChangeCase{"ResetBestScoreGoesToTheStartAmount",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.ResetBestScore(); },
                                    4,
                                    0,
                                    {"best 0"}},
                    ScoreChangeCase{"ResetCompletelyResetsTheBestFirst",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.ResetCompletely(); },
                                    0,
                                    0,
                                    {"best 0", "score 0", "modified {0, 0, 0, Reset}"}},
                    ScoreChangeCase{"AddSaturatesAtIntMax",
                                    false,
                                    4,
                                    [](ScoreData& s) { s.Add(INT_MAX); },
                                    INT_MAX,
                                    INT_MAX,
                                    {fmt::format("score {}", INT_MAX),
                                     fmt::format("modified {{{}, 4, {}, Add}}", INT_MAX, INT_MAX),
                                     fmt::format("best {}", INT_MAX)}},
                    ScoreChangeCase{"RemoveSaturatesAtIntMin",
                                    true,
                                    -4,
                                    [](ScoreData& s) { s.Remove(INT_MAX); },
                                    INT_MIN,
                                    0,
                                    {fmt::format("score {}", INT_MIN),
                                     fmt::format("modified {{{}, 0, {}, Remove}}", INT_MIN, INT_MAX)}}),
    ModulesTest::CaseName());

// Starting at 5, adding 10 makes 15 the best, and the first save stores it. The reset returns to
// the start amount, not to 0, and flags the value again, so the second save replaces the 15 with
// 5.
TEST_F(ScoreDataTest, ResetBestScoreUsesTheStartAmountAndIsSaved)
{
    Make(5);
    score.Add(10);
    score.Save();
    score.ResetBestScore();
    EXPECT_EQ(score.BestScore(), 5);
    EXPECT_FALSE(score.HasBestScore());
    score.Save();
    EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 5);
}

// Which operations flag the best score for the next save.
struct ScoreFlagCase
{
    const char* name;
    friend void PrintTo(const ScoreFlagCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer is enough here, because the lambdas in the table capture nothing.
    void (*operation)(ScoreData&);
    bool written;
};

class ScoreSaveFlagTest : public ScoreDataTest, public testing::WithParamInterface<ScoreFlagCase>
{
};

// Looks only at whether the key exists: the store begins without it, so its presence means that
// Save wrote.
TEST_P(ScoreSaveFlagTest, SaveWritesAfterAnyChangeOfTheCurrentScore)
{
    Make();
    GetParam().operation(score);
    score.Save();
    EXPECT_EQ(run.Saves().HasKey("BestScoreKeyMain"), GetParam().written);
}

// The flag follows the call, not the numbers: adding 0, setting 0 and removing 1 from a score
// floored at 0 leave the score as it was and still lead to a write. Running Setup again does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSaveFlagTest,
    testing::Values(ScoreFlagCase{"Nothing", [](ScoreData&) {}, false},
                    ScoreFlagCase{"SetupAgain", [](ScoreData& s) { s.Setup(); }, false},
                    ScoreFlagCase{"AddZero", [](ScoreData& s) { s.Add(0); }, true},
                    ScoreFlagCase{"Remove", [](ScoreData& s) { s.Remove(1); }, true},
                    ScoreFlagCase{"SetScore", [](ScoreData& s) { s.SetScore(0); }, true},
                    ScoreFlagCase{"ResetScore", [](ScoreData& s) { s.ResetScore(); }, true},
                    ScoreFlagCase{"ResetBestScore", [](ScoreData& s) { s.ResetBestScore(); }, true}),
    ModulesTest::CaseName());

// The listeners are attached before Setup this time, so its events are seen: first the loaded
// best, then the start amount. No modification is reported, because starting a score is not an
// operation on it.
TEST_F(ScoreDataTest, SetupLoadsTheBestAndStartsTheCurrentScoreByTheChangeRule)
{
    run.Saves().Save("BestScoreKeyMain", 30);
    score.scoreID = "Main";
    score.startAmount = 2;
    RecordAll(score, journal);
    score.Setup();
    EXPECT_EQ(journal, (Journal{"best 30", "score 2"}));
    journal.clear();
    score.Setup(); // nothing differs from memory now
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(score.StoreKey(), "BestScoreKeyMain");
}

// The current score goes back to 0, but the flag raised by the added 3 stays up until the next
// change of the score.
TEST_F(ScoreDataTest, SetupLeavesHasBestScoreAsItWas)
{
    Make();
    score.Add(3);
    score.Setup();
    EXPECT_TRUE(score.HasBestScore());
    EXPECT_EQ(score.CurrentScore(), 0);
}

// Without force, a save right after Setup would write nothing. The value written is 7, since a
// best with nothing stored begins at the start amount.
TEST_F(ScoreDataTest, SaveForceWritesWithoutAChange)
{
    Make(7);
    score.Save(true);
    EXPECT_EQ(run.Saves().Load("BestScoreKeyMain", -1), 7);
}
