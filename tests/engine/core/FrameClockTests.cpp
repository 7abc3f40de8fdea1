/*
 * Checks how FrameClock turns frame times into scaled time and fixed steps, and that Random
 * repeats for equal seeds and keeps to its ranges.
 */
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(FrameClock, FixedStepsFollowScaledTime)
{
    // Each row with a scale above 0 adds up to one scaled second, such as 120 frames of 1/60 s at
    // scale 0.5. With a fixed step of 0.02 s that makes 50 steps.
    const struct
    {
        float scale;
        int frames;
        int expectedSteps;
    } cases[] = {{1.0f, 60, 50}, {0.0f, 60, 0}, {2.0f, 30, 50}, {0.5f, 120, 50}};
    for (const auto& c : cases)
    {
        FrameClock clock;
        clock.SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
        {
            clock.BeginFrame(1.0f / 60.0f);
            steps += clock.TakeFixedSteps();
        }
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale;
    }
}

TEST(FrameClock, RefusesNegativeScaleAndNonPositiveStep)
{
    LogCapture log;
    FrameClock clock;
    clock.SetTimeScale(-1.0f);
    clock.SetFixedDeltaTime(0.0f);
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    EXPECT_EQ(clock.FixedDeltaTime(), 0.02f);
    // One line for each refused setting; both values stay as they were.
    EXPECT_EQ(log.Lines().size(), 2u);
    clock.SetTimeScale(0.0f);
    clock.BeginFrame(0.1f);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.1f);
}

TEST(Random, SameSeedSameSequenceAndRangesHold)
{
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i)
    {
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        const float f = a.Range(-1.0f, 1.0f);
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
        differs |= c.NextUInt() != a.NextUInt();
        // Keeps b level with a, which drew an extra number above; otherwise the next comparison
        // would fail.
        b.NextUInt();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}
