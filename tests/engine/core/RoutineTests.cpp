/*
 * Tests coroutines that a component starts and the engine resumes frame by frame. Waiter offers
 * one routine per kind of wait and logs when it gets past it; the fixture steps the Runtime in
 * frames of 0.1 s, and the tests compare the log with the time that has gone by.
 */
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
struct Waiter : Component
{
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled(float s)
    {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("scaled");
    }
    Routine Unscaled(float s)
    {
        co_await WaitUnscaledSeconds{s};
        log.push_back("unscaled");
    }
    Routine Until()
    {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    Routine Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            co_await NextFrame{};
        log.push_back("frames");
    }
    Routine StopsItself()
    {
        log.push_back("before");
        // The routine stops itself while it is running, so it still goes on to the next co_await,
        // but is not resumed from there.
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("after");
    }
};

class RoutineTest : public testing::Test
{
protected:
    Runtime runtime;
    // Members are initialised in the order they are declared, so runtime must come before object,
    // and object before w.
    SceneObject& object = runtime.Scenes().CreateScene("S").CreateObject("O");
    Waiter& w = object.AddComponent<Waiter>();

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(0.1f);
    }
};
} // namespace

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenHonoursScaledTime)
{
    w.StartRoutine(w.Scaled(0.25f));
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));
    // Two frames make 0.2 s, short of the 0.25 s wait; the third makes 0.3 s and ends it.
    Frames(2);
    EXPECT_EQ(w.log.size(), 1u);
    Frames(1);
    EXPECT_EQ(w.log.back(), "scaled");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotUnscaledOnes)
{
    runtime.Clock().SetTimeScale(0.0f);
    w.StartRoutine(w.Scaled(0.1f));
    w.StartRoutine(w.Unscaled(0.15f));
    // Two real seconds pass: plenty for the unscaled 0.15 s, while the scaled wait has not moved
    // at all.
    Frames(20);
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "unscaled"}));
    runtime.Clock().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(w.log.back(), "scaled");
}

TEST_F(RoutineTest, WaitUntilAndFrameWaits)
{
    w.StartRoutine(w.Until());
    w.StartRoutine(w.Frames(3));
    Frames(2);
    EXPECT_TRUE(w.log.empty());
    // Set before the third frame, so both routines finish in that frame and log in the order they
    // were started.
    w.flag = true;
    Frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"until", "frames"}));
}

TEST_F(RoutineTest, StoppingOneRoutineOrAllAndStoppingFromInside)
{
    const RoutineHandle h = w.StartRoutine(w.Frames(1));
    w.StopRoutine(h);
    w.StopRoutine(h); // stale: ignored
    w.StartRoutine(w.StopsItself());
    Frames(3);
    EXPECT_EQ(w.log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestroyEndRoutinesButDisablingTheComponentDoesNot)
{
    w.StartRoutine(w.Frames(2));
    w.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(w.log, (std::vector<std::string>{"frames"}));

    w.StartRoutine(w.Frames(1));
    object.SetActive(false);
    // Switching the object on again does not bring the routine back, so the log stays at one
    // entry.
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(w.log.size(), 1u);

    w.StartRoutine(w.Frames(5));
    Destroy(object);
    Frames(1);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    object.SetActive(false);
    // The handle that comes back tests as false, and nothing is left in the scheduler.
    EXPECT_FALSE(w.StartRoutine(w.Frames(1)));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}
