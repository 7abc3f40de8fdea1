/*
 * Queues key, pointer, resize and cancel events on an Input, starts a frame and checks the state
 * that can be read from it. Nothing queued is visible until BeginFrame, which applies the queue in
 * order; press and release flags, touch phases and the frame's event list then describe that one
 * frame, while held keys, the pointer position and the screen size carry over. Refused events are
 * checked through their captured warnings and through the state they leave unchanged. The last
 * test repeats the cycle inside a Runtime, with a component as the reader.
 */
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using Engine::Input;
using Engine::InputEvent;
using Engine::Key;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Touch;
using Engine::Vector2;

namespace
{
// One frame of a key test: the events queued before it and what key S must report after it. Held
// is the state once the last event is applied, while pressed and released tell whether such a
// change happened at all during the frame, so all three can be true together.
struct KeyFrame
{
    std::vector<InputEvent> events;
    bool held;
    bool pressed;
    bool released;
};

void ExpectNear(Vector2 actual, Vector2 expected)
{
    // Compares within a few units in the last place, not exactly.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}
} // namespace

// The flags follow changes of state, not events: a repeated down of a held key is no press, and an
// up of a key that was not down is no release. Up then down within one frame of a held key leaves
// it held with both flags set.
TEST(Input, KeyFlagsLastExactlyTheFrameOfTheirEvent)
{
    const InputEvent down = InputEvent::KeyDown(Key::S);
    const InputEvent up = InputEvent::KeyUp(Key::S);
    const struct
    {
        const char* name;
        std::vector<KeyFrame> frames;
    } cases[] = {
        {"press, hold, release",
         {{{down}, true, true, false},
          {{}, true, false, false},
          {{up}, false, false, true},
          {{}, false, false, false}}},
        {"down and up in one frame", {{{down, up}, false, true, true}, {{}, false, false, false}}},
        {"up, down in one frame while held", {{{down}, true, true, false}, {{up, down}, true, true, true}}},
        {"auto-repeat downs are not presses",
         {{{down}, true, true, false}, {{down, down}, true, false, false}}},
        {"release of a key never down", {{{up}, false, false, false}}},
    };
    for (const auto& c : cases)
    {
        // A new Input for each case, because some cases end with the key still held.
        Input input;
        int frame = 0;
        for (const KeyFrame& f : c.frames)
        {
            for (const InputEvent& e : f.events)
                input.Enqueue(e);
            input.BeginFrame();
            EXPECT_EQ(input.IsKeyHeld(Key::S), f.held) << c.name << ", frame " << frame;
            EXPECT_EQ(input.WasKeyPressed(Key::S), f.pressed) << c.name << ", frame " << frame;
            EXPECT_EQ(input.WasKeyReleased(Key::S), f.released) << c.name << ", frame " << frame;
            // R gets no events, so a hold on it would mean that keys share state.
            EXPECT_FALSE(input.IsKeyHeld(Key::R)) << c.name;
            ++frame;
        }
    }
}

TEST(Input, ModifierAndKeyPressedInOneFrameReadAsTheCombination)
{
    Input input;
    input.PushKeyDown("LeftShift");
    input.PushKeyDown("R");
    input.BeginFrame();
    EXPECT_TRUE(input.IsKeyHeld(Key::LeftShift));
    EXPECT_TRUE(input.WasKeyPressed(Key::R));

    // Neither key gets an up, so both stay held. Only R's press flag runs out with its frame,
    // which keeps the combination from triggering again.
    input.PushKeyDown(Key::S);
    input.BeginFrame();
    EXPECT_TRUE(input.IsKeyHeld(Key::LeftShift));
    EXPECT_FALSE(input.WasKeyPressed(Key::R));
    EXPECT_TRUE(input.WasKeyPressed(Key::S));
}

TEST(Input, EventsTakeEffectOnlyAtTheNextBeginFrame)
{
    Input input;
    input.PushPointerDown({100, 200});
    input.PushKeyDown(Key::W);
    EXPECT_FALSE(input.IsPrimaryHeld());
    EXPECT_FALSE(input.IsKeyHeld(Key::W));
    // Pointer and key events wait in the same queue.
    EXPECT_EQ(input.QueuedCount(), 2u);
    input.BeginFrame();
    EXPECT_EQ(input.QueuedCount(), 0u);
    EXPECT_TRUE(input.IsPrimaryHeld());
    EXPECT_TRUE(input.IsKeyHeld(Key::W));
}

TEST(Input, PointerDownAndUpWithinOneFrame)
{
    Input input;
    input.PushPointerDown({100, 200});
    input.PushPointerMove({110, 205});
    input.PushPointerUp({120, 210});
    input.BeginFrame();
    EXPECT_TRUE(input.WasPrimaryPressed());
    EXPECT_TRUE(input.WasPrimaryReleased());
    EXPECT_FALSE(input.IsPrimaryHeld());
    // The pointer ends at the release position, while the press position below stays where the
    // down was and ignores the move in between.
    ExpectNear(input.PointerPosition(), {120, 210});
    ExpectNear(input.PrimaryPressPosition(), {100, 200});
    // A finger that lifted stays listed for the frame of its up, so a tap that fits into one frame
    // can still be seen.
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, Touch::Phase::Ended);
    ExpectNear(input.Touches()[0].startPosition, {100, 200});
    ASSERT_EQ(input.FrameEvents().size(), 3u);

    input.BeginFrame();
    EXPECT_FALSE(input.WasPrimaryPressed());
    EXPECT_FALSE(input.WasPrimaryReleased());
    EXPECT_EQ(input.TouchCount(), 0u);
    EXPECT_TRUE(input.FrameEvents().empty());
    // The pointer keeps its last position after the finger has gone.
    ExpectNear(input.PointerPosition(), {120, 210});
}

TEST(Input, TouchPhasesFollowTheFingerAcrossFrames)
{
    Input input;
    // Runs one frame with the given events and returns finger 7 as it stands afterwards. It uses
    // EXPECT_TRUE because the ASSERT macros need a function that returns void.
    const auto phaseAfter = [&input](std::vector<InputEvent> events)
    {
        for (const InputEvent& e : events)
            input.Enqueue(e);
        input.BeginFrame();
        Touch t;
        EXPECT_TRUE(input.TryGetTouch(7, t));
        return t;
    };
    EXPECT_EQ(phaseAfter({InputEvent::PointerDown({10, 10}, 7)}).phase, Touch::Phase::Began);
    EXPECT_EQ(phaseAfter({}).phase, Touch::Phase::Stationary);
    const Touch moved =
        phaseAfter({InputEvent::PointerMove({13, 14}, 7), InputEvent::PointerMove({15, 22}, 7)});
    EXPECT_EQ(moved.phase, Touch::Phase::Moved);
    // The delta covers the whole frame, from (10, 10) to (15, 22), not just the last move of (2,
    // 8).
    ExpectNear(moved.deltaPosition, {5, 12});
    // A move to the place where the finger already is does not count as movement.
    EXPECT_EQ(phaseAfter({InputEvent::PointerMove({15, 22}, 7)}).phase, Touch::Phase::Stationary);
    EXPECT_EQ(phaseAfter({InputEvent::PointerUp({15, 22}, 7)}).phase, Touch::Phase::Ended);
    input.BeginFrame();
    Touch gone;
    EXPECT_FALSE(input.TryGetTouch(7, gone));
}

TEST(Input, ThePointerFollowsThePrimaryFingerOnly)
{
    Input input;
    input.PushPointerMove({5, 5}); // hover: no finger down
    input.BeginFrame();
    ExpectNear(input.PointerPosition(), {5, 5});
    EXPECT_FALSE(input.IsPrimaryHeld());

    input.PushPointerDown({100, 100}, 1);
    input.PushPointerDown({500, 500}, 2);
    input.PushPointerMove({600, 600}, 2);
    input.PushPointerMove({900, 900}, 3); // a finger that is not down: a hover, ignored while one is primary
    input.BeginFrame();
    // Fingers 1 and 2 only; the hovering id 3 does not become a touch.
    EXPECT_EQ(input.TouchCount(), 2u);
    ExpectNear(input.PointerPosition(), {100, 100});

    input.PushPointerUp({110, 100}, 1);
    input.BeginFrame();
    EXPECT_TRUE(input.WasPrimaryReleased());
    // The release still moves the pointer, from x 100 to 110, as finger 1 was primary until then.
    ExpectNear(input.PointerPosition(), {110, 100});

    // Finger 2 is still down but never became primary; the next finger down does.
    input.PushPointerMove({650, 650}, 2);
    input.PushPointerDown({300, 300}, 4);
    input.BeginFrame();
    EXPECT_TRUE(input.WasPrimaryPressed());
    // Finger 2's move to (650, 650) in the same frame has no effect on the pointer.
    ExpectNear(input.PointerPosition(), {300, 300});
    ExpectNear(input.PrimaryPressPosition(), {300, 300});
}

// Two kinds of refusal: a position that is not finite is turned away by the push itself, which
// returns false, while an up without a down and a second down of the same finger show up as
// warnings. In the end only the first down takes effect.
TEST(Input, RefusesInconsistentPointerEventsWithWarnings)
{
    Input input;
    LogCapture log;
    input.PushPointerUp({1, 1}, 3);
    input.PushPointerDown({1, 1}, 3);
    input.PushPointerDown({2, 2}, 3);
    EXPECT_FALSE(input.PushPointerMove({std::nanf(""), 5}, 3));
    EXPECT_FALSE(input.PushPointerUp({5, INFINITY}, 3));
    input.BeginFrame();
    EXPECT_EQ(log.Count("without a finite position"), 2u);
    EXPECT_TRUE(log.Contains("finger 3 is not down", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("finger 3 is already down", LogLevel::Warning));
    ASSERT_EQ(input.FrameEvents().size(), 1u);
    EXPECT_EQ(input.FrameEvents()[0].type, InputEvent::Type::PointerDown);
    // The refused second down at (2, 2) has not moved the finger.
    ExpectNear(input.Touches()[0].position, {1, 1});
}

TEST(Input, RefusesMoreFingersThanItTracks)
{
    Input input;
    LogCapture log;
    // The loop includes its upper bound, so it sends one finger more than can be tracked: ids 0 to
    // 10 for a limit of 10.
    for (int id = 0; id <= static_cast<int>(Input::MaxTouches); ++id)
        input.PushPointerDown({1, 1}, id);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), Input::MaxTouches);
    EXPECT_TRUE(log.Contains("more than 10 fingers down", LogLevel::Warning));
}

TEST(Input, ManyTapsInOneFrameKeepTheTouchListBounded)
{
    Input input;
    for (int i = 0; i < 60; ++i)
    {
        input.PushPointerDown({1, 1}, i);
        input.PushPointerUp({1, 1}, i);
    }
    input.BeginFrame();
    // The event list keeps all 60 downs and 60 ups.
    EXPECT_EQ(input.FrameEvents().size(), 120u);
    // Lifted fingers stay listed until the next frame, so the list would hold 60 without a limit.
    // When entries are dropped, the newest tap must still be found.
    EXPECT_LE(input.TouchCount(), 2 * Input::MaxTouches);
    Touch last;
    EXPECT_TRUE(input.TryGetTouch(59, last));
}

TEST(Input, AFullQueueDropsEventsWithOneWarningPerFrame)
{
    Input input;
    LogCapture log;
    // Moves to an unchanged position still take a place each, so this fills the queue exactly.
    for (std::size_t i = 0; i < Input::QueueCapacity; ++i)
        ASSERT_TRUE(input.PushPointerMove({1, 1}));
    EXPECT_FALSE(input.PushKeyDown(Key::S));
    EXPECT_FALSE(input.PushKeyDown(Key::R));
    // Two events were dropped, but only the first one is reported.
    EXPECT_EQ(log.Count("event queue is full"), 1u);
    input.BeginFrame();
    // A dropped press is lost, not delivered later. Once the frame has emptied the queue, new
    // events are accepted again.
    EXPECT_FALSE(input.IsKeyHeld(Key::S));
    EXPECT_TRUE(input.PushKeyDown(Key::S));
    input.BeginFrame();
    EXPECT_TRUE(input.WasKeyPressed(Key::S));
}

TEST(Input, UnknownKeyNamesAndKeylessEventsAreRefused)
{
    Input input;
    LogCapture log;
    EXPECT_FALSE(input.PushKeyDown("Shift"));
    EXPECT_TRUE(log.Contains("unknown key name \"Shift\"", LogLevel::Warning));
    EXPECT_EQ(input.QueuedCount(), 0u);
    // Enqueue takes a ready-made event, so it can carry a key that no name parses to. Both None
    // and a number outside the named keys are refused with a warning each.
    input.Enqueue(InputEvent::KeyDown(Key::None));
    input.Enqueue(InputEvent::KeyDown(static_cast<Key>(200)));
    input.BeginFrame();
    EXPECT_EQ(log.Count("key event without a valid key"), 2u);
    EXPECT_TRUE(input.FrameEvents().empty());
}

TEST(Input, CancelLetsGoOfEveryFingerAndKey)
{
    Input input;
    input.PushPointerDown({10, 10}, 0);
    input.PushPointerDown({20, 20}, 1);
    input.PushKeyDown(Key::LeftShift);
    input.BeginFrame();

    input.Enqueue(InputEvent::CancelAll());
    input.BeginFrame();
    EXPECT_TRUE(input.WasPrimaryReleased());
    EXPECT_FALSE(input.IsPrimaryHeld());
    EXPECT_TRUE(input.WasKeyReleased(Key::LeftShift));
    EXPECT_FALSE(input.IsKeyHeld(Key::LeftShift));
    // Like lifted fingers, cancelled ones stay listed for this one frame.
    ASSERT_EQ(input.TouchCount(), 2u);
    for (const Touch& t : input.Touches())
        EXPECT_EQ(t.phase, Touch::Phase::Canceled);
    // A cancel reaches readers of the event list as one up per finger, marked as cancelled, so
    // code that only follows downs and ups sees each finger leave.
    int canceledUps = 0;
    for (const InputEvent& e : input.FrameEvents())
        canceledUps += e.type == InputEvent::Type::PointerUp && e.canceled;
    EXPECT_EQ(canceledUps, 2);

    // A cancel with nothing held does nothing.
    input.Enqueue(InputEvent::CancelAll());
    input.BeginFrame();
    EXPECT_TRUE(input.FrameEvents().empty());
    EXPECT_FALSE(input.WasPrimaryReleased());
}

TEST(Input, ScreenSizeDefaultsToPortraitAndRefusesEmptySizes)
{
    Input input;
    EXPECT_EQ(input.ScreenWidth(), 1080);
    EXPECT_EQ(input.ScreenHeight(), 1920);

    input.Enqueue(InputEvent::Resize(1920, 1080));
    // A queued resize waits for the frame like any other event, so the size cannot change while a
    // frame is reading it.
    EXPECT_EQ(input.ScreenWidth(), 1080);
    input.BeginFrame();
    ExpectNear(input.ScreenSize(), {1920, 1080});

    LogCapture log;
    EXPECT_FALSE(input.SetScreenSize(0, 600));
    input.Enqueue(InputEvent::Resize(800, -1));
    input.BeginFrame();
    // One refusal comes from the direct call and one from the queued event; the last valid size
    // stays in force after both.
    EXPECT_EQ(log.Count("refused"), 2u);
    ExpectNear(input.ScreenSize(), {1920, 1080});
}

namespace
{
// Reads the runtime's Input from inside the frame, as a game component does.
class DebugKeyReader : public Engine::Component
{
public:
    int reloads = 0;
    // One entry per frame, so the test can compare the whole sequence.
    std::vector<bool> held;

protected:
    void OnFrame() override
    {
        const Input& input = Engine::Runtime::Current().Service<Input>();
        held.push_back(input.IsPrimaryHeld());
        // Held for the modifier but pressed for the key: testing both as held would count a reload
        // in each frame the keys stay down.
        if (input.IsKeyHeld(Key::LeftShift) && input.WasKeyPressed(Key::R)) ++reloads;
    }
};
} // namespace

TEST(InputService, EventsQueuedBeforeAFrameReachComponentsInThatFrame)
{
    Engine::Runtime runtime;
    Input& input = runtime.Service<Input>();
    auto& reader = runtime.Scenes().CreateScene("S").CreateObject("Reader").AddComponent<DebugKeyReader>();
    // Runs a frame before any input, which gives the first false in the held list.
    runtime.StepFrame();

    input.PushKeyDown(Key::LeftShift);
    input.PushKeyDown(Key::R);
    input.PushPointerDown({10, 10});
    runtime.StepFrame();
    runtime.StepFrame();
    runtime.StepFrame();
    // The keys stay down for three frames, but the press flag is set only in the first.
    EXPECT_EQ(reader.reloads, 1);

    input.PushKeyUp(Key::R);
    input.PushPointerUp({10, 10});
    runtime.StepFrame();
    input.PushKeyDown(Key::R); // Shift still held
    runtime.StepFrame();
    EXPECT_EQ(reader.reloads, 2);
    // One frame before the input, three with the finger down, the frame of the up, and the last
    // frame with only the key.
    EXPECT_EQ(reader.held, (std::vector<bool>{false, true, true, true, false, false}));
}
