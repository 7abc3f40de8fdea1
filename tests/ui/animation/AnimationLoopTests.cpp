/*
 * Checks that the move, rotate and scale loops swing an object by magnitude times sin(time * 5),
 * and what pausing and re-enabling do to that wave. Loop() builds an inactive object with one
 * configured component, the test activates it and steps frames of fixed length, and Swing() turns
 * the transform back into one number, so every kind can share the same expectation. No test sets a
 * speed, so the 5 in the expected values rests on the loops' own default. The last test leaves
 * these helpers aside and reads the drawn position of an interface element.
 */
#include "tests/ui/InterfaceFixture.h"
#include "ui/animation/MoveAnimationLoop.h"
#include "ui/animation/RotateAnimationLoop.h"
#include "ui/animation/ScaleAnimationLoop.h"

#include <cmath>

using namespace Engine;
using namespace Loomwork::Modules::AnimationSystem;
using InterfaceTesting::InterfaceFixture;

namespace
{
// ScaleRealTime is the scale loop with its timeIndependent flag set; it counts as a kind of its
// own so that the case tables can give it a different result.
enum class Kind
{
    Move,
    Rotate,
    Scale,
    ScaleRealTime
};

// The swing a loop applies on x, read back from the object: offset from the base position, the
// angle about z, or the scale beyond the base.
float Swing(Kind kind, const Transform& t, const Vector3& base)
{
    switch (kind)
    {
    case Kind::Move:
        return t.Position().x - base.x;
    case Kind::Rotate:
    {
        // Angles past the half turn count as negative swings, so 350 reads as -10 and compares
        // directly with a sine.
        float z = t.EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    case Kind::Scale:
    case Kind::ScaleRealTime:
        return t.LocalScale().x - base.x;
    }
    return 0.0f;
}

class AnimationLoopTest : public InterfaceFixture
{
protected:
    // A loop of `kind` swinging only x (move, scale) or z (rotate) by `magnitude`, on a 3D object
    // at (2, 0, 0) with scale 3.
    Component& Loop(Kind kind, float magnitude)
    {
        SceneObject& o = scene.CreateObject("Swinger");
        // The object stays inactive until the test calls Activate(), so the magnitudes and flags
        // set after AddComponent are in place before the loop is first enabled.
        o.SetActive(false);
        o.GetTransform().SetPosition({2, 0, 0});
        o.GetTransform().SetLocalScale({3, 3, 3});
        switch (kind)
        {
        case Kind::Move:
        {
            auto& loop = o.AddComponent<MoveAnimationLoop>();
            loop.magnitudeX = magnitude;
            // Swing() reads x alone, so the other axes are held at zero to keep the whole movement
            // in the value it returns.
            loop.magnitudeY = loop.magnitudeZ = 0.0f;
            return loop;
        }
        case Kind::Rotate:
        {
            auto& loop = o.AddComponent<RotateAnimationLoop>();
            loop.magnitudeZ = magnitude;
            loop.magnitudeX = loop.magnitudeY = 0.0f;
            return loop;
        }
        case Kind::Scale:
        case Kind::ScaleRealTime:
        {
            auto& loop = o.AddComponent<ScaleAnimationLoop>();
            loop.magnitudeX = magnitude;
            loop.magnitudeY = loop.magnitudeZ = 0.0f;
            loop.timeIndependent = kind == Kind::ScaleRealTime;
            return loop;
        }
        }
        return o.GetTransform();
    }
};
} // namespace

TEST_F(AnimationLoopTest, EveryLoopFollowsMagnitudeTimesTheSineOfTimeTimesSpeed)
{
    const Kind kinds[] = {Kind::Move, Kind::Rotate, Kind::Scale, Kind::ScaleRealTime};
    for (Kind kind : kinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        Component& loop = Loop(kind, 30.0f);
        const Vector3 base{2, 0, 0};
        Activate(loop);
        for (int frame = 1; frame <= 12; ++frame)
        {
            Frame(0.05f);
            // Twelve frames carry the wave over its peak and down again: 7.42 at frame 1, 29.92 at
            // frame 6 and 4.23 at frame 12.
            const float expected = 30.0f * std::sin(0.05f * static_cast<float>(frame) * 5.0f);
            // The base is the starting position for a move and the starting scale for the scale
            // kinds; the rotate branch ignores it.
            EXPECT_NEAR(Swing(kind, loop.GetTransform(), kind == Kind::Move ? base : Vector3{3, 3, 3}),
                        expected, 0.02f)
                << "frame " << frame;
        }
        Destroy(loop.Owner());
        Frame();
    }
}

TEST_F(AnimationLoopTest, WhilePausedOnlyARealTimeScaleLoopGoesOn)
{
    struct Case
    {
        Kind kind;
        bool swingsWhilePaused;
    };
    const Case cases[] = {
        {Kind::Move, false}, {Kind::Rotate, false}, {Kind::Scale, false}, {Kind::ScaleRealTime, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Undoes the Pause() of the previous case. With time still stopped, a scaled loop would
        // not swing in its first frame, and finding it unchanged later would prove nothing.
        runtime.Clock().SetTimeScale(1.0f);
        Component& loop = Loop(c.kind, 10.0f);
        const Vector3 base = c.kind == Kind::Move ? Vector3{2, 0, 0} : Vector3{3, 3, 3};
        Activate(loop);
        Frame(0.05f);
        const float before = Swing(c.kind, loop.GetTransform(), base);
        Pause();
        Frame(0.05f);
        const float after = Swing(c.kind, loop.GetTransform(), base);
        // The real-time loop has two frames behind it, 10 * sin(0.5) = 4.79, while the others must
        // stay at the 2.47 of their first frame.
        if (c.swingsWhilePaused)
            EXPECT_NEAR(after, 10.0f * std::sin(0.5f), 0.01f);
        else
            EXPECT_NEAR(after, before, 1e-4f);
        Destroy(loop.Owner());
        Frame();
    }
}

TEST_F(AnimationLoopTest, ReEnablingRestartsTheWaveFromItsBase)
{
    // The move loop takes its base again at every enable; rotate and scale keep the one from creation.
    struct Case
    {
        Kind kind;
        bool resetOnEnable;
        // swing right after the first frame that follows re-enabling
        float expected;
    };
    const float fresh = 10.0f * std::sin(0.25f);     // the wave restarted: one 0.05 s frame in
    const float continued = 10.0f * std::sin(0.75f); // the wave went on: three frames in
    const Case cases[] = {
        {Kind::Move, true, fresh},        {Kind::Move, false, continued}, {Kind::Rotate, true, fresh},
        {Kind::Rotate, false, continued}, {Kind::Scale, true, fresh},     {Kind::Scale, false, continued},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << (c.resetOnEnable ? " reset" : " no reset"));
        Component& loop = Loop(c.kind, 10.0f);
        // Loop() returns a plain Component and each loop class has its own resetOnEnable, so
        // exactly one of these casts succeeds in each case.
        if (auto* m = dynamic_cast<MoveAnimationLoop*>(&loop)) m->resetOnEnable = c.resetOnEnable;
        if (auto* r = dynamic_cast<RotateAnimationLoop*>(&loop)) r->resetOnEnable = c.resetOnEnable;
        if (auto* s = dynamic_cast<ScaleAnimationLoop*>(&loop)) s->resetOnEnable = c.resetOnEnable;
        Activate(loop);
        Frames(2, 0.05f);
        Transform& t = loop.GetTransform();
        // After two frames a move loop stands near 2 + 4.79 = 6.79. That point is its next base,
        // so a continued wave ends near 6.79 + 6.82 = 13.61.
        const Vector3 frozenAt = t.Position();
        loop.Owner().SetActive(false);
        // A frame spent disabled must not advance the wave. If it counted, the continued swing
        // would be 10 * sin(1.0) = 8.41 instead of 6.82.
        Frame(0.05f);
        loop.Owner().SetActive(true);
        Frame(0.05f);
        if (c.kind == Kind::Move)
            EXPECT_NEAR(t.Position().x - frozenAt.x, c.expected, 0.01f) << "the base is where the loop froze";
        else
            EXPECT_NEAR(Swing(c.kind, t, {3, 3, 3}), c.expected, 0.01f)
                << "the base is the one from creation";
        Destroy(loop.Owner());
        Frame();
    }
}

TEST_F(AnimationLoopTest, AMoveLoopOnAnInterfaceElementSwingsItsDrawnPosition)
{
    RectTransform& badge = Element("Badge", 100, 100, 20, 20);
    auto& loop = badge.Owner().AddComponent<MoveAnimationLoop>();
    loop.magnitudeX = 0.0f;
    loop.magnitudeY = 40.0f;
    loop.magnitudeZ = 0.0f;
    Activate(badge);
    // The pivot is the middle of the element, 100 + 20 / 2 = 110 on both axes. One 0.1 s frame
    // then moves y by 40 * sin(0.5) = 19.18.
    const Vector2 rest = badge.ScreenPivot();
    EXPECT_EQ(rest, (Vector2{110, 110}));
    Frame(0.1f);
    EXPECT_NEAR(badge.ScreenPivot().y - rest.y, 40.0f * std::sin(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(badge.ScreenPivot().x, rest.x);
}
