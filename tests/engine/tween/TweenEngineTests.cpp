/*
 * Drives a TweenEngine by hand, without a runtime or scene, and checks what its tweens write, when
 * they complete and what their handles report. A tween is started with Float, Punch or To,
 * configured through the handle it returns, and then moves only when Update passes it scaled and
 * unscaled seconds. The tests lean on the order inside an update: tweens advance in the order they
 * were started, callbacks run in between, and tweens begun there wait for the next update. Log
 * capture serves to check refusals, which warn and leave the tween usable.
 */
#include "engine/log/Log.h"
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// An object whose end a tween can watch, without a scene.
struct Owned : EngineObject
{
    float value = 0.0f;
};

class TweenEngineTest : public testing::Test
{
protected:
    TweenEngine engine;
    LogCapture log;

    // `frames` updates of `dt` seconds, scaled and unscaled alike.
    void Run(int frames, float dt = 0.1f)
    {
        for (int i = 0; i < frames; ++i)
            engine.Update(dt, dt);
    }
};
} // namespace

TEST_F(TweenEngineTest, FloatReachesItsTargetExactlyWhenTheDurationIsUp)
{
    // Going from 2 to 12 in 1 s, five steps of 0.1 s reach 2 + 10 * 0.5 = 7.
    float x = 2.0f;
    int completions = 0;
    const TweenHandle h =
        engine.Float(x, 12.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(x, 2.0f) << "nothing moves before the first update";
    Run(5);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    Run(5);
    // The exact comparison holds only if the end value itself is written, as an interpolated one
    // could be off by rounding.
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    Run(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x, 12.0f);
}

TEST_F(TweenEngineTest, DefaultEaseIsOutQuad)
{
    float x = 0.0f;
    engine.Float(x, 1.0f, 1.0f);
    Run(5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; a linear default would give 0.5.
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(TweenEngineTest, StartValueIsReadWhenTheDelayEnds)
{
    float x = 0.0f;
    const TweenHandle h = engine.Float(x, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(3);
    EXPECT_EQ(x, 0.0f) << "waiting";
    EXPECT_TRUE(h.IsActive()) << "a tween in its delay counts as running";
    x = 4.0f; // moved by someone else during the delay
    Run(2);   // 0.5 s: the delay is over, the tween starts from 4
    EXPECT_NEAR(x, 4.0f, 1e-4f);
    // Half of the way from 4 to 10 is 7. With the start read at creation it would be 5.
    Run(5);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
    Run(5);
    EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenEngineTest, FromValueIsWrittenAtOnceAndHeldThroughTheDelay)
{
    float x = 5.0f;
    engine.Float(x, 1.0f, 0.5f).SetFrom(0.0f).SetDelay(0.3f).SetEase(Ease::Linear);
    EXPECT_EQ(x, 0.0f) << "applied at once, before any update";
    x = 3.0f; // the from-value is the start even if the property moves meanwhile
    Run(3);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    // 0.2 s of the 0.5 s duration have passed since the delay ended, so x is 0.4 of the way from 0
    // to 1.
    Run(2);
    EXPECT_NEAR(x, 0.4f, 1e-4f);
    Run(3);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenEngineTest, RelativeEndIsAnOffsetFromTheStart)
{
    const struct
    {
        const char* name;
        bool from;
        float expectedEnd;
    } cases[] = {{"from the current value", false, 7.0f}, {"from the from-value", true, 12.0f}};
    for (const auto& c : cases)
    {
        float x = 5.0f;
        // SetRelative comes before SetFrom here, so the end cannot be fixed when the flag is set:
        // 5 + 2 = 7 without a from-value, 10 + 2 = 12 with one.
        TweenHandle h = engine.Float(x, 2.0f, 0.2f).SetRelative();
        if (c.from) h.SetFrom(10.0f);
        Run(3);
        EXPECT_EQ(x, c.expectedEnd) << c.name;
    }
}

TEST_F(TweenEngineTest, ZeroDurationCompletesAtTheFirstUpdate)
{
    float x = 0.0f;
    int completions = 0;
    engine.Float(x, 3.0f, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    // Even a step of no time finishes it, but not the call that creates it, so OnComplete can
    // still be attached.
    engine.Update(0.0f, 0.0f);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, LoopsRestartOrGoBackAndForth)
{
    // Sampled at 1.5, 2.5 and 3.5 s with loops of 1 s. Yoyo x2 runs 0 to 10 and back, so it is at
    // 5 on the way down at 1.5 s and rests at 0 from 2 s on. Yoyo x3 climbs once more and ends at
    // 10.
    const struct
    {
        const char* name;
        int loops;
        LoopType type;
        float at1_5, at2_5, at3_5;
        bool completeAt3_5;
    } cases[] = {
        {"restart x3", 3, LoopType::Restart, 5.0f, 5.0f, 10.0f, true},
        {"yoyo x2 ends at the start", 2, LoopType::Yoyo, 5.0f, 0.0f, 0.0f, true},
        {"yoyo x3 ends at the end", 3, LoopType::Yoyo, 5.0f, 5.0f, 10.0f, true},
        {"endless restart", -1, LoopType::Restart, 5.0f, 5.0f, 5.0f, false},
        {"endless yoyo", -1, LoopType::Yoyo, 5.0f, 5.0f, 5.0f, false},
    };
    for (const auto& c : cases)
    {
        float x = 0.0f;
        const TweenHandle h = engine.Float(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // The duration spans all loops, so three loops of 1 s report 3 and endless ones report
        // infinity.
        EXPECT_FLOAT_EQ(h.Duration(), c.loops < 0 ? INFINITY : static_cast<float>(c.loops)) << c.name;
        Run(15);
        EXPECT_NEAR(x, c.at1_5, 1e-3f) << c.name;
        Run(10);
        EXPECT_NEAR(x, c.at2_5, 1e-3f) << c.name;
        Run(10);
        EXPECT_NEAR(x, c.at3_5, 1e-3f) << c.name;
        EXPECT_EQ(h.IsComplete(), c.completeAt3_5) << c.name;
        // x ends with this iteration while the engine lives on, so an endless tween left running
        // would write to a dead variable during the next case.
        h.Kill();
    }
}

TEST_F(TweenEngineTest, EndlessLoopsKeepTheirPrecision)
{
    float x = 0.0f;
    engine.Float(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 0.125 is exact in binary and eight steps make one loop, so the steps bring in no rounding of
    // their own. 25,000 s are 12,500 trips there and back, which leaves x at 0 before the last
    // half second.
    for (int i = 0; i < 200000; ++i)
        engine.Update(0.125f, 0.125f); // 25,000 s: whole loop pairs
    engine.Update(0.5f, 0.5f);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
}

TEST_F(TweenEngineTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledOnesRun)
{
    float scaled = 0.0f, unscaled = 0.0f;
    engine.Float(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Float(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled(true);
    // The first argument of Update moves scaled tweens and the second moves unscaled ones, so only
    // the latter advance here.
    for (int i = 0; i < 5; ++i)
        engine.Update(0.0f, 0.1f); // time scale 0
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    // Five steps of 0.05 s take the scaled tween to 0.25, while the unscaled one gets its
    // remaining 0.5 s and ends.
    for (int i = 0; i < 5; ++i)
        engine.Update(0.05f, 0.1f); // time scale 0.5
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenEngineTest, LaterTweenOnTheSamePropertyWritesLast)
{
    float x = 0.0f;
    // Uses the default OutQuad, which is at 0.19 after a tenth of its time, hence the 1.9 that the
    // second tween starts from.
    engine.Float(x, 10.0f, 1.0f);
    engine.Float(x, -10.0f, 0.5f).SetEase(Ease::Linear);
    // 0.2 s are 0.4 of the second tween's duration: 1.9 - 11.9 * 0.4 = -2.86.
    Run(2);
    // The second one read its start (1.9) after the first had written in the same update.
    EXPECT_NEAR(x, 1.9f + (-10.0f - 1.9f) * 0.4f, 1e-4f);
    Run(3);
    EXPECT_EQ(x, -10.0f);
    Run(5);
    EXPECT_EQ(x, 10.0f) << "once the later tween has ended the earlier one decides";
}

TEST_F(TweenEngineTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd)
{
    // Both modes leave the handle inactive. They differ in the value left behind, in whether the
    // callback runs and in what IsComplete reports.
    for (const bool complete : {false, true})
    {
        float x = 0.0f;
        int completions = 0;
        const TweenHandle h =
            engine.Float(x, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Run(3);
        h.Kill(complete);
        EXPECT_EQ(x, complete ? 10.0f : 3.0f) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(h.IsComplete(), complete);
        Run(10);
        EXPECT_EQ(x, complete ? 10.0f : 3.0f) << "a killed tween writes nothing more";
        EXPECT_EQ(completions, complete ? 1 : 0);
        h.Kill(true); // a second kill is ignored
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST_F(TweenEngineTest, KillCompleteBeforeTheStartReadsTheStartAndWritesTheEnd)
{
    float x = 1.0f;
    const TweenHandle h = engine.Float(x, 2.0f, 1.0f).SetRelative().SetDelay(5.0f);
    // The delay has not passed, so the start of 1 is first read here and the relative end becomes
    // 1 + 2 = 3.
    h.Kill(true);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenEngineTest, KillByTargetTakesOnlyThatTargetsTweens)
{
    float a = 0.0f, b = 0.0f;
    int keyed = 0;
    const TweenHandle a1 = engine.Float(a, 10.0f, 1.0f);
    const TweenHandle a2 = engine.Float(a, 20.0f, 2.0f);
    const TweenHandle b1 = engine.Float(b, 10.0f, 1.0f);
    // A tween made from a getter and a setter has no variable to be found by, so SetTarget gives
    // it a key. Only the address of the key matters; its value is not read.
    const TweenHandle other = engine.Float([&] { return 0.0f; }, [&](float) {}, 1.0f, 1.0f).SetTarget(&keyed);
    Run(2);
    const float aAtKill = a;
    EXPECT_EQ(engine.Kill(&a), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_FALSE(a1.IsComplete());
    EXPECT_TRUE(b1.IsActive());
    EXPECT_TRUE(other.IsActive());
    Run(3);
    EXPECT_EQ(a, aAtKill);
    EXPECT_EQ(engine.Kill(&keyed), 1);
    // Tweens killed earlier are not counted again, and a null target matches none.
    EXPECT_EQ(engine.Kill(&a), 0);
    EXPECT_EQ(engine.Kill(nullptr), 0);
}

TEST_F(TweenEngineTest, KillByTargetWithCompleteDoesNotTakeTweensItsCallbacksStart)
{
    float x = 0.0f;
    TweenHandle restarted;
    // The callback starts a new tween on the very target being killed. The kill must take only
    // those present when it began, or it would complete the new one too and start yet another.
    engine.Float(x, 1.0f, 1.0f).OnComplete([&] { restarted = engine.Float(x, 5.0f, 1.0f); });
    EXPECT_EQ(engine.Kill(&x, true), 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(restarted.IsActive());
}

TEST_F(TweenEngineTest, CallbacksMayKillAndStartTweens)
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    TweenHandle later, started;
    std::vector<std::string> order;
    // The callback refers to `later` before it is assigned. That works because callbacks run
    // during updates, and none happens until the handle is filled.
    engine.Float(a, 1.0f, 0.1f)
        .OnComplete(
            [&]
            {
                order.push_back("a");
                later.Kill();
                started = engine.Float(c, 1.0f, 0.1f)
                              .SetEase(Ease::Linear)
                              .OnComplete([&] { order.push_back("c"); });
            });
    later = engine.Float(b, 1.0f, 0.1f).OnComplete([&] { order.push_back("b"); });
    engine.Update(0.1f, 0.1f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f) << "killed before its turn in the same update";
    EXPECT_EQ(c, 0.0f) << "started inside the update: first advances in the next one";
    EXPECT_TRUE(started.IsActive());
    // Two halves of 0.05 s: the first shows c halfway, the second completes it.
    engine.Update(0.05f, 0.05f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    engine.Update(0.05f, 0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST_F(TweenEngineTest, CallbackMayKillItsOwnTweenAndOthersAlreadyDone)
{
    float a = 0.0f, b = 0.0f;
    TweenHandle first, second;
    int secondCompletions = 0;
    // The tween already counts as complete when its callback runs, so killing itself there neither
    // cancels it nor turns it into a killed one.
    first = engine.Float(a, 1.0f, 0.1f).OnComplete([&] { first.Kill(); });
    second = engine.Float(b, 1.0f, 0.1f)
                 .OnComplete(
                     [&]
                     {
                         ++secondCompletions;
                         first.Kill(true);
                         // Completing a tween from inside its own completion must not call the
                         // callback again, or this would recurse without end.
                         second.Kill(true);
                     });
    Run(2);
    EXPECT_TRUE(first.IsComplete());
    EXPECT_TRUE(second.IsComplete());
    EXPECT_EQ(secondCompletions, 1);
}

TEST_F(TweenEngineTest, StaleHandlesAreIgnoredAfterTheirSlotIsReused)
{
    float x = 0.0f, y = 0.0f;
    // One update finishes this tween, which frees its slot. The handle still tells that it
    // completed until another tween moves in.
    const TweenHandle old = engine.Float(x, 1.0f, 0.1f);
    Run(1);
    ASSERT_TRUE(old.IsComplete());
    const TweenHandle fresh = engine.Float(y, 1.0f, 1.0f); // takes the released slot
    // Handles to the same slot still differ, which is how the old one is kept from reaching the
    // new tween.
    EXPECT_NE(old, fresh);
    old.Kill();
    // The delay, from-value and callback must not land on the fresh tween. If they did, y would be
    // late or FAIL would report it once the tween completed.
    old.SetDelay(3.0f).SetFrom(0.5f).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsComplete()) << "the slot was reused, so nothing is known any more";
    EXPECT_TRUE(fresh.IsActive());
    Run(10);
    EXPECT_TRUE(fresh.IsComplete());
    EXPECT_EQ(old.Duration(), 0.0f);
}

TEST_F(TweenEngineTest, HandlesOfADefaultOrVanishedEngineDoNothing)
{
    const TweenHandle none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    none.SetEase(Ease::InBack).SetDelay(1.0f);

    float x = 0.0f;
    TweenHandle orphan;
    {
        TweenEngine shortLived;
        orphan = shortLived.Float(x, 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
    }
    // A handle converts to true once it has been given a tween, even after the engine is gone.
    // Only IsActive tells whether there is still something running behind it.
    EXPECT_TRUE(orphan);
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenEngineTest, OwnerFreedMidTweenKillsItSilently)
{
    auto owner = std::make_unique<Owned>();
    float& value = owner->value;
    bool completed = false;
    // The owner is passed along because a bare float reference gives the engine no way to notice
    // that the object holding it has been freed.
    const TweenHandle h = engine.Float(value, 1.0f, 1.0f, owner.get()).OnComplete([&] { completed = true; });
    Run(3);
    owner.reset(); // `value` is gone with it; the tween must not touch it again
    Run(10);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenEngineTest, GetterIsReadOnceAtTheStartAndSetterReceivesEveryStep)
{
    float backing = 4.0f;
    int reads = 0;
    std::vector<float> written;
    engine
        .Float(
            [&]
            {
                ++reads;
                return backing;
            },
            [&](float v) { written.push_back(v); }, 8.0f, 0.2f)
        .SetEase(Ease::Linear);
    // Two updates cover the 0.2 s: the first writes 4 + 4 * 0.5 = 6, the second the end value. The
    // third finds the tween finished and writes nothing.
    Run(3);
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NEAR(written[0], 6.0f, 1e-5f);
    EXPECT_EQ(written[1], 8.0f);
}

TEST_F(TweenEngineTest, PunchSwingsAroundTheStartAndEndsOnIt)
{
    struct Target : EngineObject
    {
        float v = 1.0f;
    } target;
    // A channel pairs a reader and a writer for one property behind void pointers, so the engine
    // can animate a member without knowing the type that holds it.
    static const TweenChannel channel = {
        "test.v", [](const void* t) { return TweenValue(static_cast<const Target*>(t)->v); },
        [](void* t, const TweenValue& v) { static_cast<Target*>(t)->v = v.AsFloat(); }};
    const struct
    {
        // Elasticity decides whether the swing crosses to the other side: 1 goes below the start,
        // 0 stays at or above it.
        float elasticity;
        bool goesBelowStart;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        target.v = 1.0f;
        const TweenHandle h = engine.Punch(channel, &target, &target, 0.5f, 1.0f, 4, c.elasticity);
        float lo = 1.0f, hi = 1.0f;
        // 110 steps give 1.1 s for a punch of 1 s, so rounding in the sum of the steps cannot
        // leave it unfinished.
        for (int i = 0; i < 110 && h.IsActive(); ++i)
        {
            engine.Update(0.01f, 0.01f);
            lo = std::fmin(lo, target.v);
            hi = std::fmax(hi, target.v);
        }
        EXPECT_TRUE(h.IsComplete());
        EXPECT_EQ(target.v, 1.0f) << "ends exactly at the start";
        EXPECT_GT(hi, 1.3f) << "swings out towards start + amount";
        // The peak may not pass start + amount = 1 + 0.5.
        EXPECT_LE(hi, 1.5f);
        if (c.goesBelowStart)
            EXPECT_LT(lo, 0.8f);
        else
            EXPECT_EQ(lo, 1.0f);
    }
}

TEST_F(TweenEngineTest, BadArgumentsAreRefusedWithAWarning)
{
    float x = 0.0f;
    const TweenHandle negative = engine.Float(x, 1.0f, -2.0f);
    EXPECT_TRUE(log.Contains("durations must be zero or positive", LogLevel::Warning));
    engine.Update(0.0f, 0.0f);
    EXPECT_TRUE(negative.IsComplete()) << "a negative duration counts as 0";

    // Cleared so that the checks below see only the warnings of the calls that follow.
    log.Clear();
    // A refused setting leaves the tween as it was: still one loop, so the duration stays 1.
    const TweenHandle h = engine.Float(x, 1.0f, 1.0f).SetLoops(0).SetDelay(NAN);
    EXPECT_TRUE(log.Contains("SetLoops refused", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("delays must be zero or positive", LogLevel::Warning));
    EXPECT_EQ(h.Duration(), 1.0f);

    log.Clear();
    // An empty getter yields an empty handle, not a tween that would fail once it starts.
    EXPECT_FALSE(engine.Float(
        TweenEngine::FloatGetter(), [](float) {}, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains("needs both a getter and a setter", LogLevel::Warning));
    static const TweenChannel readOnly = {"test.readOnly", [](const void*) { return TweenValue(); }, nullptr};
    EXPECT_FALSE(engine.To(readOnly, &x, nullptr, 1.0f, 1.0f));
    EXPECT_FALSE(engine.To(readOnly, nullptr, nullptr, 1.0f, 1.0f));
}

TEST_F(TweenEngineTest, TimingIsFixedOnceTheTweenRuns)
{
    float x = 0.0f;
    const TweenHandle h = engine.Float(x, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(1);
    h.SetDelay(5.0f).SetLoops(3).SetFrom(0.5f).SetRelative();
    // One warning for each of the four setters, so a chain goes on after a refusal.
    EXPECT_EQ(log.Count("refused"), 4u);
    h.SetEase(Ease::InQuad); // ease may still change
    Run(4);
    // The new ease applies to the time already passed: 0.5 s in, InQuad gives 0.25.
    EXPECT_NEAR(x, 0.25f, 1e-5f);
    EXPECT_EQ(h.Duration(), 1.0f);
}

TEST_F(TweenEngineTest, UpdateCalledFromACallbackIsRefused)
{
    float x = 0.0f;
    // The nested call comes in the middle of the outer pass over the tweens, which is not finished
    // with them yet.
    engine.Float(x, 1.0f, 0.1f).OnComplete([&] { engine.Update(1.0f, 1.0f); });
    Run(1);
    EXPECT_TRUE(log.Contains("already updating", LogLevel::Warning));
}

TEST_F(TweenEngineTest, KillAllStopsEverythingWithoutCallbacks)
{
    float a = 0.0f, b = 0.0f;
    bool called = false;
    engine.Float(a, 1.0f, 1.0f).OnComplete([&] { called = true; });
    engine.Sequence().Append(engine.Float(b, 1.0f, 1.0f)).OnComplete([&] { called = true; });
    // The float inside the sequence is not counted by itself: one free tween and one sequence make
    // 2.
    EXPECT_EQ(engine.ActiveCount(), 2u);
    engine.KillAll();
    EXPECT_EQ(engine.ActiveCount(), 0u);
    Run(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenEngineTest, SlotsAreReusedSoThePoolStopsGrowing)
{
    float values[100] = {};
    for (int round = 0; round < 5; ++round)
    {
        for (float& v : values)
            engine.Float(v, 1.0f, 0.1f);
        Run(2);
    }
    EXPECT_EQ(engine.ActiveCount(), 0u);
    // 500 tweens are started in all but no more than 100 run at once, so the pool has to stay near
    // that number.
    EXPECT_LE(engine.Capacity(), 128u);
}

// The getter runs at the tween's start, which a kill with completion or a finishing sequence can be the
// first to trigger; tweens it starts grow the pools under the finishing tween.
TEST_F(TweenEngineTest, GetterThatStartsTweensWhileItsTweenFinishesLeavesItWhole)
{
    // These tweens are still running when the test ends. That is harmless only as long as no
    // update follows, since the vector goes before the engine does.
    std::vector<float> spare(256);
    float written = 0.0f;
    const auto getterStartingTweens = [&]
    {
        for (float& s : spare)
            engine.Float(s, 1.0f, 1.0f);
        return 1.0f;
    };
    const TweenHandle killed = engine
                                   .Float(
                                       getterStartingTweens, [&](float v) { written = v; }, 5.0f, 1.0f)
                                   .SetDelay(2.0f);
    // Killed during its delay, so the getter runs for the first time in here, adding 256 tweens
    // while this one is being finished.
    killed.Kill(true);
    EXPECT_EQ(written, 5.0f);

    written = 0.0f;
    TweenSequence sequence = engine.Sequence();
    sequence.Append(engine.Float(
        getterStartingTweens, [&](float v) { written = v; }, 7.0f, 0.0f));
    // The same through the other path: the sequence has not been updated yet, so finishing it
    // starts the item and runs the getter.
    sequence.Kill(true);
    EXPECT_EQ(written, 7.0f);
}
