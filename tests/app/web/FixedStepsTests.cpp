#include "app/web/FixedSteps.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Kestrune::App::FixedSteps;

constexpr double Step = 1.0 / 60.0;

// The steps of callbacks at the given real times, seconds.
std::vector<int> StepsAt(FixedSteps& steps, const std::vector<double>& times)
{
    std::vector<int> out;
    for (double t : times)
        out.push_back(steps.Advance(t));
    return out;
}

TEST(FixedSteps, ADisplayAtTheStepRateGivesOneStepAFrameDespiteJitter)
{
    FixedSteps steps(Step);
    std::vector<double> times{0.0};
    // 60 Hz callbacks arriving up to 1.5 ms early or late.
    const double jitter[] = {0.0015, -0.0015, 0.001, -0.001, 0.0, 0.0012};
    for (int i = 1; i <= 120; ++i)
        times.push_back(i * Step + jitter[i % 6]);
    const std::vector<int> got = StepsAt(steps, times);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], 1) << "callback " << i;
}

TEST(FixedSteps, OverARunTheStepsKeepToRealTime)
{
    struct Case
    {
        const char* display;
        double interval; // seconds between callbacks
    };
    const Case cases[] = {{"30 Hz", 1.0 / 30.0}, {"144 Hz", 1.0 / 144.0}, {"a slow 9 Hz", 1.0 / 9.0}};
    for (const Case& c : cases)
    {
        FixedSteps steps(Step);
        int total = steps.Advance(0.0) - 1; // the first callback's step starts the clock
        const int callbacks = static_cast<int>(10.0 / c.interval);
        for (int i = 1; i <= callbacks; ++i)
            total += steps.Advance(i * c.interval);
        const double gameSeconds = total * Step, realSeconds = callbacks * c.interval;
        EXPECT_NEAR(gameSeconds, realSeconds, Step) << c.display;
    }
}

TEST(FixedSteps, AStallRunsAtMostTheCapAndDropsTheRest)
{
    FixedSteps steps(Step, 4);
    EXPECT_EQ(steps.Advance(10.0), 1);
    // A hidden tab: five seconds without a callback.
    EXPECT_EQ(steps.Advance(15.0), 4);
    // Nothing of the stall is owed afterwards.
    EXPECT_EQ(steps.Advance(15.0 + Step), 1);
}

TEST(FixedSteps, AClockThatGoesBackOrStandsStillRunsNoStep)
{
    FixedSteps steps(Step);
    EXPECT_EQ(steps.Advance(5.0), 1);
    EXPECT_EQ(steps.Advance(4.0), 0);
    EXPECT_EQ(steps.Advance(4.0), 0);
    EXPECT_EQ(steps.Advance(4.0 + Step), 1);
}
} // namespace
