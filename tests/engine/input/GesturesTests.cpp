/*
 * Feeds scripted pointer events through a real Input into a Gestures and compares the finger
 * events that come out. The fixture's Step plays one frame: queue the events, advance the clock,
 * apply the queue, then let the recogniser read the result. Down, up, tap and swipe all land in
 * one shared list as they fire, so the tests check their order as well as their kind. The last
 * test drives the two through a Runtime instead, to see which clock the holds are measured with.
 */
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::Finger;
using Engine::Gestures;
using Engine::Input;
using Engine::InputEvent;
using Engine::Vector2;

namespace
{
// Drives an Input and a Gestures frame by frame at 60 frames a second, recording every gesture event.
class GestureFixture : public ::testing::Test
{
protected:
    struct Record
    {
        std::string kind;
        // Copied when the event fires, so later frames cannot change what a test inspects.
        Finger finger;
    };

    GestureFixture()
    {
        Listen(gestures.OnFingerDown, "down");
        Listen(gestures.OnFingerUp, "up");
        Listen(gestures.OnTap, "tap");
        Listen(gestures.OnSwipe, "swipe");
    }

    void Listen(Engine::Event<const Finger&>& event, const char* kind)
    {
        // The kind pointer is kept, not its text, so callers have to pass a string that lives as
        // long as the subscription; the literals in the constructor do.
        event.Subscribe([this, kind](const Finger& f) { records.push_back({kind, f}); });
    }

    // One frame; the clock advances like the frame clock's (float steps summed in double).
    void Step(std::vector<InputEvent> events = {})
    {
        for (const InputEvent& e : events)
            input.Enqueue(e);
        // The float 1/60 lies slightly above the true value, so fifteen steps add up to about
        // 0.25000001 s. The case held for exactly 0.25 s thus also checks that this excess does
        // not cost the tap.
        now += static_cast<double>(1.0f / 60.0f);
        // Queued events take effect here, so this has to run before the recogniser reads the
        // input; the other way round each gesture would come a frame late.
        input.BeginFrame();
        gestures.Update(input, now);
    }
    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::vector<std::string> Recorded() const
    {
        std::vector<std::string> kinds;
        for (const Record& r : records)
            kinds.push_back(r.kind);
        return kinds;
    }

    Input input;
    Gestures gestures;
    double now = 0.0;
    std::vector<Record> records;
};

using Kinds = std::vector<std::string>;
} // namespace

// Pins both sides of each limit. Under 10 px and up to 0.25 s is a tap, over 50 px is a swipe
// however long it took, and what lies between, such as exactly 10 px or exactly 50 px, is only a
// lift. The finger that wandered 30 px and came back shows that a tap depends on the whole path,
// not just on where the release lands.
TEST_F(GestureFixture, ClassifiesReleasesByTimeHeldAndDistance)
{
    const Vector2 start{500, 800};
    const struct
    {
        const char* name;
        int framesHeld;            // frames between the down frame and the up frame
        std::vector<Vector2> path; // moves (offsets from the start), one a frame after the down
        Vector2 release;           // offset of the release from the start
        const char* outcome;       // "tap", "swipe" or "" (finger-up only)
    } cases[] = {
        {"down and up in one frame", 0, {}, {0, 0}, "tap"},
        {"held exactly 0.25 s", 15, {}, {0, 0}, "tap"},
        {"held one frame longer", 16, {}, {0, 0}, ""},
        {"moved just under 10 px", 5, {}, {9.9f, 0}, "tap"},
        {"moved exactly 10 px", 5, {}, {0, -10}, ""},
        {"wandered 30 px and came back", 6, {{15, 0}, {30, 0}, {10, 0}}, {0, 0}, ""},
        {"released exactly 50 px away", 5, {}, {0, 50}, ""},
        {"released 50.5 px away", 5, {}, {0, -50.5f}, "swipe"},
        {"diagonal flick", 3, {{20, 20}}, {40, 40}, "swipe"},
        {"slow drag of 150 px held 2 s", 120, {{0, -75}}, {0, -150}, "swipe"},
        {"quick 150 px flick in one frame", 0, {}, {0, 150}, "swipe"},
    };
    for (const auto& c : cases)
    {
        // Only the records are reset. The recogniser and the clock run on from case to case, so
        // ages must count from each finger's own down.
        records.clear();
        // With 0 frames held there is one frame, front and back are the same, and the down is
        // queued ahead of the up. A path may have at most framesHeld moves, since move i goes into
        // frame i + 1: three moves in the six-frame case fill frames 1 to 3 of 0 to 6.
        std::vector<std::vector<InputEvent>> frames(c.framesHeld + 1);
        frames.front().push_back(InputEvent::PointerDown(start));
        for (std::size_t i = 0; i < c.path.size(); ++i)
            frames[i + 1].push_back(InputEvent::PointerMove(start + c.path[i]));
        frames.back().push_back(InputEvent::PointerUp(start + c.release));
        for (const auto& f : frames)
            Step(f);

        Kinds expected = {"down", "up"};
        // An empty outcome leaves just down and up. A tap or swipe is expected after the up, never
        // before it.
        if (*c.outcome) expected.push_back(c.outcome);
        EXPECT_EQ(Recorded(), expected) << c.name;
        // Stops the test here when events are missing, because the next line reads the second
        // record.
        ASSERT_GE(records.size(), 2u) << c.name;
        EXPECT_NEAR(records[1].finger.age, c.framesHeld / 60.0f, 1e-4f) << c.name;
        EXPECT_TRUE(gestures.Fingers().empty()) << c.name;
    }
}

TEST_F(GestureFixture, EventsCarryStartAndCurrentPositionsAndTheTimeHeld)
{
    Step({InputEvent::PointerDown({300, 900})});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].finger.startScreenPosition, (Vector2{300, 900}));
    EXPECT_EQ(records[0].finger.age, 0.0f);
    EXPECT_TRUE(records[0].finger.isDown);

    Step({InputEvent::PointerMove({300, 850})});
    // The move frame is 1/60 s after the down and these 28 make it 29/60 s. The release comes one
    // frame later, at 30/60 = 0.5 s.
    StepFrames(28);
    Finger held;
    ASSERT_TRUE(gestures.TryGetFinger(0, held));
    EXPECT_NEAR(held.age, 29 / 60.0f, 1e-4f);
    EXPECT_EQ(held.screenPosition, (Vector2{300, 850}));

    Step({InputEvent::PointerUp({300, 700})});
    EXPECT_EQ(Recorded(), (Kinds{"down", "up", "swipe"}));
    const Finger& swipe = records[2].finger;
    EXPECT_EQ(swipe.startScreenPosition, (Vector2{300, 900}));
    EXPECT_EQ(swipe.screenPosition, (Vector2{300, 700}));
    // Origin bottom-left: a finger moving down the screen has a negative y delta.
    EXPECT_FLOAT_EQ(swipe.ScreenDelta().y, -200.0f);
    EXPECT_NEAR(swipe.age, 0.5f, 1e-4f);
    EXPECT_FALSE(swipe.isDown);
    EXPECT_FALSE(gestures.TryGetFinger(0, held));
}

TEST_F(GestureFixture, TimeHeldComesFromTheFramesNotTheNumberOfEvents)
{
    // The recogniser only knows the time it is given: a long gap between frames is a long hold.
    Step({InputEvent::PointerDown({10, 10})});
    // Moves the clock without running a frame, so the hold is this second plus the single step of
    // the release frame.
    now += 1.0;
    Step({InputEvent::PointerUp({10, 10})});
    EXPECT_EQ(Recorded(), (Kinds{"down", "up"}));
    EXPECT_NEAR(records[1].finger.age, 1.0f + 1 / 60.0f, 1e-4f);
}

TEST_F(GestureFixture, FingersAreRecognisedIndependently)
{
    Step({InputEvent::PointerDown({100, 100}, 1), InputEvent::PointerDown({800, 1500}, 2)});
    Step({InputEvent::PointerMove({800, 1300}, 2)});
    Step({InputEvent::PointerUp({100, 100}, 1)});
    Step({InputEvent::PointerUp({800, 1300}, 2)});
    // Finger 1 stays still for two frames and taps; finger 2 travels 200 px and swipes. Each
    // gesture directly follows the up of its own finger.
    EXPECT_EQ(Recorded(), (Kinds{"down", "down", "up", "tap", "up", "swipe"}));
    EXPECT_EQ(records[3].finger.id, 1);
    EXPECT_EQ(records[5].finger.id, 2);
}

TEST_F(GestureFixture, ACancelledFingerOnlyLifts)
{
    Step({InputEvent::PointerDown({100, 100})});
    // Held for one frame without moving, this finger would be a tap if it were released normally.
    Step({InputEvent::CancelAll()});
    EXPECT_EQ(Recorded(), (Kinds{"down", "up"}));
    EXPECT_TRUE(records[1].finger.canceled);
    EXPECT_TRUE(gestures.Fingers().empty());
}

TEST_F(GestureFixture, HandlersSeeTheFingerListWithoutTheLiftedFinger)
{
    // A count the list cannot have here, so a handler that never ran would show up.
    std::size_t fingersDuringUp = 99;
    gestures.OnFingerUp.Subscribe([&](const Finger&) { fingersDuringUp = gestures.Fingers().size(); });
    Step({InputEvent::PointerDown({1, 1}, 4), InputEvent::PointerDown({2, 2}, 5)});
    Step({InputEvent::PointerUp({1, 1}, 4)});
    EXPECT_EQ(fingersDuringUp, 1u);
    ASSERT_EQ(gestures.Fingers().size(), 1u);
    EXPECT_EQ(gestures.Fingers()[0].id, 5);
}

TEST_F(GestureFixture, ThresholdsAreAdjustable)
{
    gestures.tapMaxSeconds = 0.5f;
    gestures.swipeMinPixels = 100.0f;
    Step({InputEvent::PointerDown({0, 0})});
    // With the release frame this makes 21/60 = 0.35 s, too long for the usual 0.25 s but within
    // the raised limit.
    StepFrames(20);
    Step({InputEvent::PointerUp({0, 0})});
    Step({InputEvent::PointerDown({0, 0})});
    // 80 px would pass the usual 50 px limit but not the raised 100 px, and it is too far for a
    // tap, so only the up is left.
    Step({InputEvent::PointerUp({0, 80})});
    EXPECT_EQ(Recorded(), (Kinds{"down", "up", "tap", "down", "up"}));
}

TEST_F(GestureFixture, AnUpOfAFingerItNeverSawDownIsIgnored)
{
    // The finger went down before the recogniser existed.
    Input other;
    other.PushPointerDown({5, 5});
    // Ends the frame of the down before the up is queued. The recogniser is then shown a frame
    // that holds nothing but the up.
    other.BeginFrame();
    other.PushPointerUp({5, 5});
    other.BeginFrame();
    gestures.Update(other, 1.0);
    EXPECT_TRUE(records.empty());
}

TEST(GesturesService, MeasuresHoldsInUnscaledFrameTime)
{
    // Time scale 0 (paused) and 3 (fast) must not change what a tap is.
    for (const float scale : {0.0f, 1.0f, 3.0f})
    {
        Engine::Runtime runtime;
        // Measured in scaled time, a scale of 0 would turn the 0.3 s hold into a tap, and a scale
        // of 3 would stretch the 0.2 s hold to 0.6 s and lose its tap.
        runtime.Clock().SetTimeScale(scale);
        Gestures& gestures = runtime.Service<Gestures>();
        Input& input = runtime.Service<Input>();
        std::vector<float> taps;
        std::vector<float> ups;
        gestures.OnTap.Subscribe([&](const Finger& f) { taps.push_back(f.age); });
        gestures.OnFingerUp.Subscribe([&](const Finger& f) { ups.push_back(f.age); });

        input.PushPointerDown({100, 100});
        runtime.StepFrame(0.1f);
        runtime.StepFrame(0.1f);
        input.PushPointerUp({100, 100});
        runtime.StepFrame(0.1f); // held 0.2 s of real time: a tap
        input.PushPointerDown({100, 100});
        runtime.StepFrame(0.1f);
        input.PushPointerUp({100, 100});
        runtime.StepFrame(0.3f); // held 0.3 s: too long for a tap
        input.PushPointerDown({100, 100});
        input.PushPointerUp({100, 100});
        runtime.StepFrame(5.0f); // a long frame, but down and up in the same one: a tap

        ASSERT_EQ(ups.size(), 3u) << scale;
        EXPECT_NEAR(ups[0], 0.2f, 1e-5f) << scale;
        // The down is stamped with the end of its own 0.1 s frame, so the whole hold is the 0.3 s
        // length of the release frame.
        EXPECT_NEAR(ups[1], 0.3f, 1e-5f) << scale;
        EXPECT_EQ(ups[2], 0.0f) << scale;
        // The first and third releases are taps. The third has age 0 despite its 5 s frame, as its
        // down and up share one timestamp.
        ASSERT_EQ(taps.size(), 2u) << scale;
        EXPECT_EQ(taps[1], 0.0f) << scale;
    }
}
