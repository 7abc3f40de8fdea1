/*
 * Drives tweens by stepping a real runtime frame by frame, then compares transforms, component
 * fields and floats with worked-out end values. The fixture holds the runtime, a log capture and
 * one child object under an offset parent; a test starts tweens, lets time pass with Frames or
 * Seconds, and checks values and handle state. Tests about ordering let recording components and
 * completion callbacks append to one shared journal, so the sequence within a frame can be
 * compared as a list. The last test stands outside the fixture because it needs the absence of a
 * current runtime.
 */
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitForTween.h"
#include "tests/support/RecordingComponent.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// A 0.5 s tween takes 30 of these steps. Tests that need it finished mostly run 31, so rounding in
// the summed time cannot leave it one frame short.
constexpr float Frame = 1.0f / 60.0f;

// The distance covers three axes at once, so an axis that the tween should have left alone fails
// the check as well.
bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    return Vector3::Distance(a, b) <= tolerance;
}

// Degrees between two rotations.
float Degrees(const Quaternion& a, const Quaternion& b)
{
    return Quaternion::Angle(a, b);
}

struct Waiter : Component
{
    std::vector<std::string> log;

    // Logs on both sides of the wait, which shows whether the routine is still suspended. The
    // handle is taken by value so that the coroutine frame keeps its own copy; a reference to a
    // temporary handle would dangle once the routine is suspended.
    Routine Wait(TweenHandle tween)
    {
        log.push_back("waiting");
        co_await WaitForTween{tween};
        log.push_back("resumed");
    }
};

// A stand-in for a UI element: its colour and size are tweened through channels defined outside the
// tween library, as the UI toolkit does.
struct Swatch : Component
{
    Color color = Color::White();
    Vector2 size{100.0f, 20.0f};
};
// Getter and setter receive the target as void* and cast it without a check, so this channel may
// be started only on a Swatch.
const TweenChannel swatchColor = {
    "Swatch.color", [](const void* t) { return TweenValue(static_cast<const Swatch*>(t)->color); },
    [](void* t, const TweenValue& v) { static_cast<Swatch*>(t)->color = v.AsColor(); }};
// Reads and writes x alone, so y keeps whatever value it has while the width is running.
const TweenChannel swatchWidth = {
    "Swatch.size.x", [](const void* t) { return TweenValue(static_cast<const Swatch*>(t)->size.x); },
    [](void* t, const TweenValue& v) { static_cast<Swatch*>(t)->size.x = v.AsFloat(); }};

class TweensTest : public testing::Test
{
protected:
    std::vector<std::string> journal; // outlives the runtime, whose end still records
    // Members are built from top to bottom and destroyed in reverse. The scene needs the runtime,
    // the parent needs the scene and the object needs the parent, so these declarations must keep
    // their order.
    Runtime runtime;
    LogCapture log;
    Scene& scene = runtime.Scenes().CreateScene("Tweens");
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& object = parent.CreateChild("Object");
    Transform& transform = object.GetTransform();

    // The parent's offset keeps world and local values apart: local (1, 2, 3) is world (11, 2, 3).
    // A tween that mixed up the two spaces would land on the wrong numbers.
    TweensTest()
    {
        parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        transform.SetLocalPosition({1.0f, 2.0f, 3.0f});
    }
    void Frames(int n, float dt = Frame)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(dt);
    }
    // Runs frames of 0.1 s until `seconds` have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / 0.1f)), 0.1f); }
};
} // namespace

// Every row starts one tween from the same pose and gives a check for its end pose. The check runs
// twice, expected false after 15 frames and true after 31, so a row also fails if its end pose is
// already reached half way.
TEST_F(TweensTest, TransformTweensDriveTheirPropertyAndLeaveTheRestAlone)
{
    const struct
    {
        const char* name;
        std::function<TweenHandle(Transform&)> start;
        std::function<bool(const Transform&)> done;
    } cases[] = {
        {"Move",
         [](Transform& t) {
             return Tweens::Move(t, {1, 1, 1}, 0.5f);
         },
         [](const Transform& t) {
             // The parent sits at x = 10, so world x = 1 is local x = 1 - 10 = -9.
             return Near(t.Position(), {1, 1, 1}) && Near(t.LocalPosition(), {-9, 1, 1});
         }},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 7.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.Position(), {11, 7, 3});
         }},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 0.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalPosition(), {-10, 2, 3});
         }},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, -1.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.Position(), {11, 2, -1});
         }},
        {"LocalMove",
         [](Transform& t) {
             return Tweens::LocalMove(t, {4, 5, 6}, 0.5f);
         },
         [](const Transform& t) {
             return Near(t.LocalPosition(), {4, 5, 6});
         }},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, -1.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalPosition(), {-1, 2, 3});
         }},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, -0.5f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalPosition(), {1, -0.5f, 3});
         }},
        {"LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 9.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalPosition(), {1, 2, 9});
         }},
        {"Scale",
         [](Transform& t) {
             return Tweens::Scale(t, {2, 3, 4}, 0.5f);
         },
         [](const Transform& t) {
             return Near(t.LocalScale(), {2, 3, 4});
         }},
        {"Scale uniform", [](Transform& t) { return Tweens::Scale(t, 1.1f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalScale(), {1.1f, 1.1f, 1.1f});
         }},
        {"ScaleX", [](Transform& t) { return Tweens::ScaleX(t, 3.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalScale(), {3, 1, 1});
         }},
        {"ScaleY", [](Transform& t) { return Tweens::ScaleY(t, 3.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.LocalScale(), {1, 3, 1});
         }},
        {"ScaleZ from 0.6", [](Transform& t) { return Tweens::ScaleZ(t, 1.0f, 0.5f).SetFrom(0.6f); },
         [](const Transform& t) {
             // The end scale equals the scale the case starts with. Without the from-value of 0.6
             // the half-way check would already find the tween done.
             return Near(t.LocalScale(), {1, 1, 1});
         }},
        {"Rotate",
         [](Transform& t) {
             return Tweens::Rotate(t, {0, 90, 0}, 0.5f);
         },
         [](const Transform& t) { return Degrees(t.Rotation(), Quaternion::Euler(0, 90, 0)) < 0.05f; }},
        {"LocalRotate",
         [](Transform& t) {
             return Tweens::LocalRotate(t, {30, 0, 45}, 0.5f);
         },
         [](const Transform& t) { return Degrees(t.LocalRotation(), Quaternion::Euler(30, 0, 45)) < 0.05f; }},
        {"LocalMove relative",
         [](Transform& t) {
             return Tweens::LocalMove(t, {0, 1, 0}, 0.5f).SetRelative();
         },
         [](const Transform& t) {
             // Relative means that the target is added to the start: (1, 2, 3) + (0, 1, 0) = (1,
             // 3, 3).
             return Near(t.LocalPosition(), {1, 3, 3});
         }},
    };
    for (const auto& c : cases)
    {
        // The previous row leaves its end pose behind, so position, scale and rotation are all put
        // back before the next start.
        transform.SetLocalPosition({1, 2, 3});
        transform.SetLocalScale({1, 1, 1});
        transform.SetLocalRotation(Quaternion::Identity());
        const TweenHandle h = c.start(transform);
        Frames(15);
        EXPECT_FALSE(c.done(transform)) << c.name << ": half way";
        Frames(16);
        EXPECT_TRUE(h.IsComplete()) << c.name;
        EXPECT_TRUE(c.done(transform)) << c.name;
    }
    // A parent rotated under a world rotation tween: the world value is what lands.
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    // With the parent turned by 45 degrees, a world angle of 90 leaves 45 for the local rotation.
    // A tween writing 90 as the local value would end at 135 in the world.
    Tweens::Rotate(transform, {0, 90, 0}, 0.2f);
    Frames(13);
    EXPECT_LT(Degrees(transform.Rotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
    EXPECT_LT(Degrees(transform.LocalRotation(), Quaternion::Euler(0, 45, 0)), 0.05f);
}

TEST_F(TweensTest, ChannelsDefinedOutsideTheLibraryAddTweenKinds)
{
    auto& swatch = object.AddComponent<Swatch>();
    const TweenHandle fade = Tweens::To(swatchColor, swatch, Color(1, 1, 1, 0), 0.5f)
                                 .SetFrom(Color(1, 0, 0, 1))
                                 .SetEase(Ease::Linear)
                                 .SetUnscaled(true);
    EXPECT_EQ(swatch.color, Color(1, 0, 0, 1)) << "from-value at once";
    Tweens::To(swatchWidth, swatch, 60.0f, 0.1f);
    Seconds(0.2f);
    // Linear, 0.2 s of 0.5 s is a share of 0.4: green goes from 0 to 0.4 and alpha from 1 down to
    // 0.6.
    EXPECT_NEAR(swatch.color.g, 0.4f, 1e-4f);
    EXPECT_NEAR(swatch.color.a, 0.6f, 1e-4f);
    EXPECT_EQ(swatch.size, Vector2(60.0f, 20.0f)) << "the other axis is left alone";

    // A redraw stops the running size tween where it is and starts anew from there.
    Tweens::To(swatchWidth, swatch, 110.0f, 0.1f);
    // Three frames are 0.05 s, half of the tween's time, so the width must lie strictly between 60
    // and 110.
    Frames(3);
    // The two are the fade, still within its 0.5 s, and the second width tween. The first width
    // tween has ended and is no longer counted.
    EXPECT_EQ(Tweens::Kill(&swatch), 2);
    const float stopped = swatch.size.x;
    Tweens::To(swatchWidth, swatch, 10.0f, 0.1f);
    Seconds(0.1f);
    EXPECT_GT(stopped, 60.0f);
    EXPECT_LT(stopped, 110.0f);
    EXPECT_EQ(swatch.size.x, 10.0f);
    EXPECT_FALSE(fade.IsActive());

    // Three frames cover 0.05 s of a full second, so the handle can go inactive here only through
    // the destruction of its target.
    const TweenHandle dies = Tweens::To(swatchWidth, swatch, 500.0f, 1.0f);
    Destroy(swatch);
    Frames(3);
    EXPECT_FALSE(dies.IsActive()) << "the component is owner";
}

TEST_F(TweensTest, RotationTakesTheShortestWay)
{
    transform.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so half the time gives the
    // identity. Interpolating the plain angles would give 180 there.
    Tweens::LocalRotate(transform, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_LT(Degrees(transform.LocalRotation(), Quaternion::Identity()), 0.1f)
        << "through 0, not through 180";
    Seconds(0.5f);
    EXPECT_LT(Degrees(transform.LocalRotation(), Quaternion::Euler(0, 10, 0)), 0.05f);
}

TEST_F(TweensTest, FromValueOnATransformIsWrittenBeforeAnyFrame)
{
    // No frame runs in this test, and the delay has not passed either, so the zero scale can come
    // only from the SetFrom call itself.
    Tweens::Scale(transform, 50.0f, 0.5f).SetFrom(Vector3::Zero()).SetDelay(0.2f).SetUnscaled(true);
    EXPECT_EQ(transform.LocalScale(), Vector3::Zero());
    Tweens::LocalRotate(transform, {0, 0, 0}, 0.5f).SetFrom(Vector3{0, 0, 90});
    EXPECT_LT(Degrees(transform.LocalRotation(), Quaternion::Euler(0, 0, 90)), 0.05f);
}

TEST_F(TweensTest, TweensAdvanceAfterTheComponentsFrameAndCompleteThere)
{
    auto& recorder = object.AddComponent<Testing::RecordingComponent>(journal, "c");
    float started = 0.0f;
    recorder.onFrame = [&]
    {
        // The callback runs in every frame; without this guard each one would start another tween
        // on the same float.
        if (runtime.Clock().FrameCount() == 1)
            Tweens::Float(started, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { journal.push_back("tween"); });
    };
    Tweens::Float(started, 0.0f, 0.0f).OnComplete([&] { journal.push_back("zero"); });
    // Cleared after the zero-length tween was started: had it completed inside the call, its entry
    // would be lost here and the comparison below would fail.
    journal.clear();
    runtime.StepFrame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Start", "c.Frame", "zero"}));
    EXPECT_NEAR(started, 0.1f, 1e-5f)
        << "started in the frame's calls: advanced in that frame's tween update";
    // The starting frame already counted 0.1 s, so nine more complete the second.
    Frames(9, 0.1f);
    EXPECT_EQ(journal.back(), "tween");
    EXPECT_EQ(journal[journal.size() - 2], "c.Frame") << "completion comes after the frame's calls";
}

TEST_F(TweensTest, EmptySequenceStartedInAFrameCompletesInThatFramesUpdate)
{
    auto& recorder = object.AddComponent<Testing::RecordingComponent>(journal, "c");
    recorder.onFrame = [&]
    {
        // The first frame is left out so that the component's Start entry is recorded and cleared
        // before the frame under test.
        if (runtime.Clock().FrameCount() != 2) return;
        Tweens::Sequence().OnComplete([&] { journal.push_back("click step"); });
        auto press = Tweens::Sequence();
        press.Append(Tweens::LocalMoveY(transform, -0.5f, 0.1f))
            .Append(Tweens::LocalMoveY(transform, 0.0f, 0.1f));
    };
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Frame", "click step"}));
    EXPECT_LT(transform.LocalPosition().y, 2.0f) << "the press started in the same update";
    // One step was taken in the starting frame, so this makes 13 frames for two moves of 0.1 s,
    // which need 12.
    Frames(12);
    EXPECT_EQ(transform.LocalPosition().y, 0.0f);
}

TEST_F(TweensTest, TimeScaleZeroFreezesScaledTweensOnly)
{
    SceneObject& other = scene.CreateObject("Other");
    Tweens::LocalMoveX(transform, 5.0f, 0.5f);
    Tweens::LocalMoveX(other.GetTransform(), 5.0f, 0.5f).SetUnscaled(true);
    runtime.Clock().SetTimeScale(0.0f);
    // Forty frames are about 0.67 s, enough for the unscaled tween to end while the scaled one has
    // not moved.
    Frames(40);
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 5.0f);
    runtime.Clock().SetTimeScale(1.0f);
    // The frozen frames must not have counted, so the scaled tween still needs its whole 0.5 s.
    Frames(31);
    EXPECT_EQ(transform.LocalPosition().x, 5.0f);
}

TEST_F(TweensTest, TargetDestroyedMidTweenIsKilledSilently)
{
    bool completed = false;
    const TweenHandle move = Tweens::Move(transform, {0, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    const TweenHandle punch = Tweens::PunchScale(transform, {1, 1, 1}, 1.0f);
    auto sequence = Tweens::Sequence();
    float kept = 0.0f;
    sequence.Append(Tweens::LocalMoveY(transform, 3.0f, 0.5f)).Join(Tweens::Float(kept, 1.0f, 0.5f));
    // Writes 2 where the joined tween ends at 1, so the final value proves that the callback ran,
    // and ran after the tween's last write.
    sequence.OnComplete([&] { kept = 2.0f; });
    Frames(10);
    Destroy(object); // freed at the end of this frame
    Frames(1);
    // Together with the frames before this makes 71, about 1.18 s. The one-second tweens would
    // have completed by now had they survived their target.
    Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(sequence.IsComplete()) << "the sequence lost one item and went on";
    EXPECT_EQ(kept, 2.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweensTest, KillByTargetStopsThatObjectsTweensOnly)
{
    SceneObject& other = scene.CreateObject("Other");
    Tweens::LocalMoveX(transform, 5.0f, 0.5f);
    Tweens::Scale(transform, 2.0f, 0.5f);
    const TweenHandle untouched = Tweens::Scale(other.GetTransform(), 2.0f, 0.5f);
    Frames(10);
    const Vector3 position = transform.LocalPosition();
    const Vector3 scale = transform.LocalScale();
    EXPECT_EQ(Tweens::Kill(&transform), 2);
    Frames(30);
    EXPECT_EQ(transform.LocalPosition(), position) << "stays where the kill left it";
    EXPECT_EQ(transform.LocalScale(), scale);
    EXPECT_TRUE(untouched.IsComplete());
}

TEST_F(TweensTest, PunchScaleReturnsExactlyToTheStartingScale)
{
    transform.SetLocalScale({1, 1, 1});
    const TweenHandle punch =
        Tweens::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f).SetUnscaled(true);
    float largest = 1.0f, smallest = 1.0f;
    // With the game clock stopped, the punch can advance only through its unscaled setting.
    runtime.Clock().SetTimeScale(0.0f);
    for (int i = 0; i < 13; ++i)
    {
        Frames(1);
        largest = std::fmax(largest, transform.LocalScale().x);
        smallest = std::fmin(smallest, transform.LocalScale().x);
    }
    EXPECT_TRUE(punch.IsComplete());
    // Compared exactly, because a small remainder would add up over repeated punches on the same
    // object.
    EXPECT_EQ(transform.LocalScale(), Vector3::One());
    EXPECT_GT(largest, 1.05f);
    EXPECT_LT(smallest, 0.99f) << "elasticity 1 swings back past the start";
}

TEST_F(TweensTest, WaitForTweenResumesOnceTheTweenEnds)
{
    auto& waiter = object.AddComponent<Waiter>();
    const struct
    {
        const char* name;
        bool kill;
    } cases[] = {{"completed", false}, {"killed", true}};
    for (const auto& c : cases)
    {
        waiter.log.clear();
        const TweenHandle h = Tweens::LocalMoveX(transform, 0.0f, 0.5f).SetUnscaled(true);
        waiter.StartRoutine(waiter.Wait(h));
        Frames(10);
        if (c.kill)
            h.Kill();
        else
            Frames(20); // 0.5 s: ends in this frame's tween update
        // Still waiting although the tween is over, whether it completed in the last frame or was
        // killed between frames: the routine goes on only in a later step.
        EXPECT_EQ(waiter.log, std::vector<std::string>{"waiting"}) << c.name;
        Frames(1); // the routine sees it in the next frame
        EXPECT_EQ(waiter.log, (std::vector<std::string>{"waiting", "resumed"})) << c.name;
    }
    waiter.log.clear();
    // No frame follows, so an empty handle must let the routine run to its end within
    // StartRoutine.
    waiter.StartRoutine(waiter.Wait(TweenHandle()));
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"waiting", "resumed"})) << "nothing to wait for";
}

TEST(TweensWithoutRuntime, NothingStartsAndTheCallIsLogged)
{
    // An assertion rather than an expectation: with a runtime left current, the checks below would
    // test something else.
    ASSERT_FALSE(Runtime::HasCurrent());
    LogCapture log;
    float x = 0.0f;
    // The whole chain of setters must work on the empty handle that Float returns here, so callers
    // need no check between the calls.
    const TweenHandle h = Tweens::Float(x, 1.0f, 1.0f).SetEase(Ease::InBack).OnComplete([] {});
    EXPECT_FALSE(h);
    EXPECT_FALSE(Tweens::Sequence().AppendInterval(1.0f).IsActive());
    EXPECT_EQ(Tweens::Kill(&x), 0);
    EXPECT_TRUE(log.Contains("Tweens need an engine runtime", LogLevel::Error));
    EXPECT_EQ(x, 0.0f);
}
