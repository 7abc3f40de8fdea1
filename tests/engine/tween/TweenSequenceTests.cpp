/*
 * Builds sequences of tweens, intervals and callbacks and steps the engine to see when the items
 * start, complete and report. Append places an item at the current end of the timeline, Join at
 * the start of the item before it, and the longest item sets where the next one begins. Callbacks
 * write into a shared journal, so its contents show both that they ran and in which order.
 * Building has to be done before the sequence first runs; later additions and unsuitable items are
 * refused with a warning.
 */
#include "engine/log/Log.h"
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
class TweenSequenceTest : public testing::Test
{
protected:
    TweenEngine engine;
    LogCapture log;
    std::vector<std::string> journal;

    void Run(int frames, float dt = 0.1f)
    {
        for (int i = 0; i < frames; ++i)
            engine.Update(dt, dt);
    }
    // Linear easing keeps the expected values simple: the share of the duration that has passed is
    // the share of the way covered.
    TweenHandle Linear(float& x, float to, float duration)
    {
        return engine.Float(x, to, duration).SetEase(Ease::Linear);
    }
    // The callback owns its text but refers to the fixture through `this`, so it must not run
    // after the fixture is gone.
    TweenCallback Note(std::string what)
    {
        return [this, what = std::move(what)] { journal.push_back(what); };
    }
};
} // namespace

TEST_F(TweenSequenceTest, AppendStartsWhenEverythingBeforeHasEnded)
{
    float x = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.Append(Linear(x, 10.0f, 0.5f)).Append(Linear(x, 0.0f, 0.5f)).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(3);
    EXPECT_NEAR(x, 6.0f, 1e-4f);
    // 0.2 of the second step's 0.5 s have passed: 10 - 10 * 0.4 = 6, the same number as before but
    // on the way down.
    Run(4); // 0.7 s: the second step started from the first one's end
    EXPECT_NEAR(x, 6.0f, 1e-4f);
    EXPECT_TRUE(journal.empty());
    Run(3);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenSequenceTest, JoinStartsWithTheItemBeforeAndKeepsItsOwnDelay)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    const TweenSequence s = engine.Sequence();
    // On the timeline a runs from 0 to 0.4, b waits until 0.3 and ends at 0.5, and c runs from 0.5
    // to 0.7. A delay inside an item therefore counts towards its length.
    s.Append(Linear(a, 1.0f, 0.4f).OnComplete(Note("a")))
        .Join(Linear(b, 1.0f, 0.2f).SetDelay(0.3f).OnComplete(Note("b")))
        .Append(Linear(c, 1.0f, 0.2f).OnComplete(Note("c")))
        .OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f) << "b ends at 0.5, so c starts there";
    Run(2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f) << "still in its own delay";
    // At 0.4 s a has ended, and b has used 0.1 of its 0.2 s.
    Run(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    Run(2);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "sequence"}));
}

TEST_F(TweenSequenceTest, JoinedItemsCompleteWithTheLongest)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    const TweenSequence s = engine.Sequence();
    // With nothing before it, the first Join starts at 0 just like an Append.
    s.Join(Linear(x, 1.0f, 0.3f))
        .Join(Linear(y, 1.0f, 0.6f))
        .Join(Linear(z, 1.0f, 0.1f))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    Run(5);
    EXPECT_TRUE(journal.empty());
    Run(1);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_EQ(x + y + z, 3.0f);
}

TEST_F(TweenSequenceTest, CallbacksAndIntervalsTakeTheirPlaceOnTheTimeline)
{
    float x = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.AppendCallback(Note("at 0"))
        .AppendInterval(0.25f)
        .AppendCallback(Note("at 0.25"))
        .Append(Linear(x, 1.0f, 0.2f))
        .AppendCallback(Note("at 0.45"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.45f);
    Run(2);
    EXPECT_EQ(journal, std::vector<std::string>{"at 0"});
    EXPECT_EQ(x, 0.0f) << "the tween after the interval waits";
    // This step goes from 0.2 to 0.3 and crosses the callback at 0.25. The remaining 0.05 s pass
    // on to the tween, which is at 0.05 / 0.2 = 0.25.
    Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"at 0", "at 0.25"}));
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    Run(1);
    EXPECT_EQ(journal.size(), 2u);
    // The step to 0.5 s passes the end at 0.45, so the last callback and the completion both fall
    // into this update, in that order.
    Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"at 0", "at 0.25", "at 0.45", "done"}));
}

TEST_F(TweenSequenceTest, OneLargeStepRunsEverythingInTimelineOrder)
{
    float x = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.Append(Linear(x, 1.0f, 0.2f).OnComplete(Note("first")))
        .AppendCallback(Note("between"))
        .Append(Linear(x, 5.0f, 0.2f).OnComplete(Note("second")))
        .OnComplete(Note("done"));
    // A single step far beyond the end still has to visit the items one after another, otherwise
    // the journal would be out of order or have gaps.
    engine.Update(10.0f, 10.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "between", "second", "done"}));
    EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenSequenceTest, EmptySequenceCompletesAtTheNextUpdate)
{
    const TweenSequence s = engine.Sequence();
    s.OnComplete(Note("done"));
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(journal.empty());
    engine.Update(0.0f, 0.0f); // even a paused frame
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenSequenceTest, EmptySequenceMadeInsideAnUpdateCompletesAtTheFollowingOne)
{
    float x = 0.0f;
    // The sequence is kept by the engine, not by the temporary handle, so it survives the end of
    // this callback.
    engine.Float(x, 1.0f, 0.1f).OnComplete([this] { engine.Sequence().OnComplete(Note("inner done")); });
    Run(1);
    EXPECT_TRUE(journal.empty());
    Run(1);
    EXPECT_EQ(journal, std::vector<std::string>{"inner done"});
}

TEST_F(TweenSequenceTest, TheSequencesTimeDecidesNotTheTweensOwn)
{
    const struct
    {
        const char* name;
        bool sequenceUnscaled, tweenUnscaled;
        bool runsWhilePaused;
    } cases[] = {
        {"scaled sequence, unscaled tween", false, true, false},
        {"unscaled sequence, scaled tween", true, false, true},
    };
    for (const auto& c : cases)
    {
        float x = 0.0f;
        const TweenSequence s = engine.Sequence().SetUnscaled(c.sequenceUnscaled);
        // The flag on the tween has no effect once it is an item, because its time comes from the
        // sequence.
        s.Append(Linear(x, 1.0f, 0.5f).SetUnscaled(c.tweenUnscaled));
        // Only unscaled time passes. An unscaled sequence gets 0.3 s of the tween's 0.5 s, which
        // is 0.6 of the way.
        for (int i = 0; i < 3; ++i)
            engine.Update(0.0f, 0.1f);
        EXPECT_NEAR(x, c.runsWhilePaused ? 0.6f : 0.0f, 1e-4f) << c.name;
        s.Kill();
    }
}

TEST_F(TweenSequenceTest, SequenceDelayHoldsEverything)
{
    float x = 0.0f;
    const TweenSequence s = engine.Sequence().SetDelay(0.2f);
    s.AppendCallback(Note("start")).Append(Linear(x, 1.0f, 0.2f));
    Run(1);
    EXPECT_TRUE(journal.empty());
    // At 0.3 s the sequence is 0.1 s past its delay, half of the tween's 0.2 s.
    Run(2);
    EXPECT_EQ(journal, std::vector<std::string>{"start"});
    EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, KillTakesItsTweensWithItWithoutCallbacks)
{
    float a = 0.0f, b = 0.0f;
    const TweenHandle first = Linear(a, 1.0f, 0.5f).OnComplete(Note("first"));
    const TweenHandle second = Linear(b, 1.0f, 0.5f).OnComplete(Note("second"));
    const TweenSequence s = engine.Sequence();
    s.Append(first).Append(second).AppendCallback(Note("callback")).OnComplete(Note("done"));
    Run(2);
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    // This one had not started yet, but it belongs to the sequence and ends with it.
    EXPECT_FALSE(second.IsActive());
    Run(20);
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenSequenceTest, KillCompleteRunsTheRestInOrder)
{
    float a = 0.0f, b = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.Append(Linear(a, 1.0f, 0.5f).OnComplete(Note("first")))
        .AppendCallback(Note("callback"))
        .Append(Linear(b, 2.0f, 0.5f).SetRelative().OnComplete(Note("second")))
        .OnComplete(Note("done"));
    // Changed after building but before the step starts. The relative end is therefore 1 + 2 = 3,
    // where a start read during building would give 2.
    b = 1.0f;
    Run(1);
    // Only the first item has begun at 0.1 s. The rest are still started, completed and called in
    // timeline order.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 3.0f) << "the never-started step read its start, then jumped to its end";
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "callback", "second", "done"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenSequenceTest, KillingAnItemLeavesTheSequenceTimingAlone)
{
    float a = 0.0f, b = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.Append(Linear(a, 1.0f, 0.5f)).Append(Linear(b, 1.0f, 0.5f)).OnComplete(Note("done"));
    Run(2);
    EXPECT_EQ(engine.Kill(&a), 1) << "kill by target reaches into sequences";
    // At 0.7 s b has run for 0.2 of its 0.5 s. Had the gap closed when a was killed, b would be
    // done by now.
    Run(5);
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_NEAR(b, 0.4f, 1e-4f) << "the next step still starts at 0.5";
    Run(3);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

TEST_F(TweenSequenceTest, CallbackInsideMayKillItsOwnSequence)
{
    float x = 0.0f;
    TweenSequence s = engine.Sequence();
    // The callback kills the sequence while it is being advanced, so the rest of that same step
    // must not start the tween or report completion.
    s.AppendCallback([&] { s.Kill(); }).Append(Linear(x, 1.0f, 0.1f)).OnComplete(Note("done"));
    Run(3);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenSequenceTest, SequencesNest)
{
    float a = 0.0f, b = 0.0f;
    const TweenSequence inner = engine.Sequence();
    inner.Append(Linear(a, 1.0f, 0.2f)).OnComplete(Note("inner"));
    const TweenSequence outer = engine.Sequence();
    // The inner sequence takes 0.1 to 0.3 s on the outer timeline and b takes 0.3 to 0.5 s. Steps
    // of 0.1 s thus put a at its middle at 0.2 s.
    outer.AppendInterval(0.1f).Append(inner).Append(Linear(b, 1.0f, 0.2f)).OnComplete(Note("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    Run(2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, RefusedItemsKeepRunningOnTheirOwn)
{
    float x = 0.0f, y = 0.0f;
    const TweenHandle ran = Linear(x, 1.0f, 1.0f);
    Run(1);
    const TweenSequence s = engine.Sequence();
    s.Append(ran);
    EXPECT_TRUE(log.Contains("Append refused: the tween has already run", LogLevel::Warning));

    const TweenHandle fresh = Linear(y, 1.0f, 1.0f);
    const TweenSequence other = engine.Sequence();
    other.Append(fresh);
    // `fresh` already belongs to the other sequence; two owners would both advance it.
    s.Join(fresh);
    EXPECT_TRUE(
        log.Contains("Join refused: the tween has already run or is inside a sequence", LogLevel::Warning));

    s.Append(s);
    EXPECT_TRUE(log.Contains("a sequence cannot contain itself", LogLevel::Warning));
    s.Append(other);
    // `other` has just gone into s, so accepting this would make each contain the other.
    other.Append(s);
    EXPECT_TRUE(log.Contains("the sequence is already running or inside another one", LogLevel::Warning));
    // An endless item has no end, so nothing could ever be placed after it.
    s.Append(Linear(y, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_TRUE(log.Contains("endless loops", LogLevel::Warning));
    s.Append(TweenHandle());
    EXPECT_TRUE(log.Contains("not running in this tween engine", LogLevel::Warning));

    TweenEngine elsewhere;
    float z = 0.0f;
    s.Append(elsewhere.Float(z, 1.0f, 1.0f));
    // The log is not cleared in between: one warning comes from the empty handle and one from the
    // tween of the other engine.
    EXPECT_EQ(log.Count("not running in this tween engine"), 2u);

    Run(4);
    EXPECT_NEAR(x, 0.5f, 1e-4f) << "the refused tween went on alone";
    EXPECT_EQ(s.Duration(), 1.0f) << "only `other` went in";
}

TEST_F(TweenSequenceTest, BuildingIsRefusedOnceItRuns)
{
    float x = 0.0f;
    const TweenSequence s = engine.Sequence();
    s.AppendInterval(1.0f);
    Run(1);
    // The three calls are refused one by one, and the chain goes on after each. The duration stays
    // at 1 s and "late" does not reach the journal.
    s.Append(Linear(x, 1.0f, 1.0f)).AppendCallback(Note("late")).AppendInterval(1.0f);
    EXPECT_EQ(log.Count("refused: the sequence is already running"), 3u);
    EXPECT_EQ(s.Duration(), 1.0f);
    Run(10);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenSequenceTest, ItemsMadeInsideAnUpdateMayBeSequencedThere)
{
    float x = 0.0f;
    TweenSequence built;
    engine.Sequence().AppendCallback(
        [&]
        {
            built = engine.Sequence();
            built.Append(Linear(x, 1.0f, 0.2f)).OnComplete(Note("built"));
        });
    // This update runs the callback that builds the inner sequence. Its tween first advances in
    // the next one and so needs two further steps for its 0.2 s.
    Run(1);
    EXPECT_EQ(x, 0.0f);
    Run(2);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"built"});
}
