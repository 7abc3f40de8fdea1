/*
 * Steps a real Runtime frame by frame and checks where the CameraDirector puts the main camera as
 * virtual cameras are activated, outranked, moved or destroyed. The fixture places two views, and
 * a test changes objects or priorities and then steps frames, because the director reacts during a
 * step. Blends are checked by frame count: the first frame after a switch still shows the old
 * pose, and the default blend ends 18 frames later. The last two tests push pointer events through
 * Input and let a probe component turn gestures into a view switch or a point on the board.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The easing curve the blends are expected to follow: flat at both ends and 0.5 at the middle. A
// third of the way in it gives 1/9 * (3 - 2/3) = 0.259.
float SmoothStep(float t)
{
    return t * t * (3 - 2 * t);
}

// The battle's set-up: a main camera, the default view behind the board and an overhead view that
// is switched by activating its object.
class CameraDirectorFixture : public ::testing::Test
{
protected:
    CameraDirectorFixture()
        : scene(runtime.Scenes().CreateScene("Battle")), mainObject(scene.CreateObject("Main Camera")),
          defaultObject(scene.CreateObject("Default View")), topObject(scene.CreateObject("Top View"))
    {
        mainObject.SetTag("MainCamera");
        mainCamera = &mainObject.AddComponent<Camera>();
        defaultObject.GetTransform().SetPosition(DefaultPosition);
        defaultObject.GetTransform().SetEulerAngles({45, 0, 0});
        defaultView = &defaultObject.AddComponent<VirtualCamera>();
        topObject.GetTransform().SetPosition(TopPosition);
        topObject.GetTransform().SetEulerAngles({90, 0, 0});
        topView = &topObject.AddComponent<VirtualCamera>();
        // Above the default view's priority of 10, so this view takes over whenever its object is
        // active. The narrower field of view lets a test see the lens blend along with the
        // position.
        topView->priority = 20;
        topView->fieldOfView = 40;
        // The overhead view starts switched off, so every test begins on the default view.
        topObject.SetActive(false);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.StepFrame();
    }
    Vector3 MainPosition() const { return mainObject.GetTransform().Position(); }
    CameraDirector& Director() { return runtime.Service<CameraDirector>(); }

    static constexpr Vector3 DefaultPosition{0, 10, -10};
    static constexpr Vector3 TopPosition{0, 30, 0};

    // Must stay the first member: the references below point to objects it owns, and the
    // constructor needs it to create the scene.
    Runtime runtime;
    Scene& scene;
    SceneObject& mainObject;
    SceneObject& defaultObject;
    SceneObject& topObject;
    Camera* mainCamera = nullptr;
    VirtualCamera* defaultView = nullptr;
    VirtualCamera* topView = nullptr;
};
} // namespace

TEST_F(CameraDirectorFixture, TheFirstLiveCameraIsCutTo)
{
    // With no earlier live camera there is no pose to blend from, so the first frame already shows
    // the final one.
    Frames(1);
    ExpectNear(MainPosition(), DefaultPosition);
    EXPECT_LT(
        Quaternion::Angle(mainObject.GetTransform().Rotation(), defaultObject.GetTransform().Rotation()),
        0.01f);
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 60.0f);
    EXPECT_EQ(Director().Live(), defaultView);
    EXPECT_FALSE(Director().IsBlending());
}

TEST_F(CameraDirectorFixture, ActivatingTheOverheadCameraBlendsToItWithSmoothstep)
{
    Frames(1);
    topObject.SetActive(true);
    const struct
    {
        int frames; // frames after the one in which the switch was seen
        float eased;
    } steps[] = {{0, 0.0f}, {6, SmoothStep(6 / 18.0f)}, {9, 0.5f}, {15, SmoothStep(15 / 18.0f)}, {18, 1.0f}};
    // The director sees the switch in this frame and makes the new camera live at once, while the
    // pose has not moved yet.
    Frames(1);
    EXPECT_EQ(Director().Live(), topView);
    int done = 0;
    for (const auto& s : steps)
    {
        // The table counts from the switch, so only the frames since the last entry are run. At 9
        // of 18 frames the camera is halfway, at (0, 20, -5) with a 50 degree view.
        Frames(s.frames - done);
        done = s.frames;
        SCOPED_TRACE(s.frames);
        ExpectNear(MainPosition(), Vector3::Lerp(DefaultPosition, TopPosition, s.eased), 2e-3f);
        EXPECT_NEAR(mainCamera->fieldOfView, 60.0f + (40.0f - 60.0f) * s.eased, 1e-2f);
    }
    EXPECT_FALSE(Director().IsBlending());
    EXPECT_LT(Quaternion::Angle(mainObject.GetTransform().Rotation(), topObject.GetTransform().Rotation()),
              0.01f);
}

TEST_F(CameraDirectorFixture, DeactivatingTheOverheadCameraReturnsToTheDefaultWithItsBlendTime)
{
    // The blend time is taken from the camera being blended to, so this changes only the way back:
    // 36 frames instead of 18.
    defaultView->blendSeconds = 0.6f;
    Frames(1);
    topObject.SetActive(true);
    Frames(30);
    ExpectNear(MainPosition(), TopPosition);

    topObject.SetActive(false);
    Frames(1);
    EXPECT_EQ(Director().Live(), defaultView);
    Frames(18); // half of the default view's 0.6 s
    ExpectNear(MainPosition(), Vector3::Lerp(TopPosition, DefaultPosition, 0.5f), 2e-3f);
    Frames(18);
    ExpectNear(MainPosition(), DefaultPosition);
}

TEST_F(CameraDirectorFixture, ASwitchInTheMiddleOfABlendStartsFromThePoseReached)
{
    Frames(1);
    topObject.SetActive(true);
    // One frame to see the switch and nine of blending, which stops the camera halfway.
    Frames(10);
    const Vector3 reached = MainPosition();
    topObject.SetActive(false);
    // The new blend starts at the pose reached, so the main camera stands still for this frame and
    // then needs the full 18.
    Frames(1);
    ExpectNear(MainPosition(), reached);
    Frames(18);
    ExpectNear(MainPosition(), DefaultPosition);
}

TEST_F(CameraDirectorFixture, BlendsRunOnUnscaledTimeAndFollowAMovingTarget)
{
    // Scaled time stands still from here on, so a blend that ends must have run on unscaled time.
    runtime.Clock().SetTimeScale(0.0f);
    Frames(1);
    topObject.SetActive(true);
    Frames(10);
    // The target moves in the middle of the blend. Ending at its new place shows that its pose is
    // read as the blend runs and not stored at the switch.
    topObject.GetTransform().SetPosition({5, 25, 5});
    Frames(9);
    EXPECT_FALSE(Director().IsBlending());
    ExpectNear(MainPosition(), {5, 25, 5});
}

TEST_F(CameraDirectorFixture, PriorityDecidesAndTheLastEnabledWinsTies)
{
    // Created after the default view with the same priority of 10, so it is the later one enabled
    // and wins the tie.
    SceneObject& sideObject = scene.CreateObject("Side View");
    VirtualCamera& side = sideObject.AddComponent<VirtualCamera>();
    const struct
    {
        const char* name;
        int defaultPriority;
        bool topActive;
        bool sideEnabled;
        VirtualCamera* expected;
    } cases[] = {
        {"top outranks the others", 10, true, true, topView},
        {"default outranks top", 30, true, true, defaultView},
        {"equal: the one enabled last", 10, false, true, &side},
        {"a disabled component does not count", 10, false, false, defaultView},
        {"top off, default alone above side", 11, false, true, defaultView},
    };
    // The cases share one scene, but each sets the priority, the overhead object and the side
    // component anew. One frame is enough, as the live camera changes at once even if a blend is
    // still running.
    for (const auto& c : cases)
    {
        defaultView->priority = c.defaultPriority;
        topObject.SetActive(c.topActive);
        side.SetEnabled(c.sideEnabled);
        Frames(1);
        EXPECT_EQ(Director().Live(), c.expected) << c.name;
    }

    // Re-enabling makes a camera the last enabled one.
    defaultView->priority = 10;
    // Both calls fall between two frames, and the toggle still moves this camera to the end of the
    // enabling order.
    defaultView->SetEnabled(false);
    defaultView->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Director().Live(), defaultView);
}

TEST_F(CameraDirectorFixture, MissingCamerasMoveNothingAndAZeroBlendCuts)
{
    mainObject.GetTransform().SetPosition({1, 2, 3});
    defaultObject.SetActive(false);
    Frames(2);
    ExpectNear(MainPosition(), {1, 2, 3});
    EXPECT_EQ(Director().Live(), nullptr);

    // No main camera: the live camera has nothing to drive.
    mainObject.SetActive(false);
    defaultObject.SetActive(true);
    Frames(1);
    EXPECT_EQ(Director().Live(), nullptr);
    // Nothing was live while the main camera was off, so its return is a cut and not a blend.
    mainObject.SetActive(true);
    Frames(1);
    ExpectNear(MainPosition(), DefaultPosition);

    topView->blendSeconds = 0.0f;
    topObject.SetActive(true);
    Frames(1);
    ExpectNear(MainPosition(), TopPosition);
    EXPECT_FALSE(Director().IsBlending());
}

TEST_F(CameraDirectorFixture, DestroyingTheLiveCameraBlendsOnWithoutAJump)
{
    Frames(1);
    topObject.SetActive(true);
    Frames(9);
    Destroy(topObject);
    Frames(1); // still live this frame; freed at its end
    // Ten frames after activation the camera is halfway. The next frame must show the same pose,
    // though the object it was blending to is gone by then.
    const Vector3 reached = MainPosition();
    Frames(1);
    EXPECT_EQ(Director().Live(), defaultView);
    EXPECT_TRUE(Director().IsBlending());
    ExpectNear(MainPosition(), reached);
    Frames(18);
    ExpectNear(MainPosition(), DefaultPosition);
}

namespace
{
// What the battle's player input does with flicks and taps, reduced to the parts that touch the
// input and camera layers: a vertical flick of more than 100 pixels switches the overhead view, and a
// tap is turned into a point on the board plane through the main camera.
class FlickAndTapProbe : public Component
{
public:
    Ref<VirtualCamera> topCamera;
    std::vector<Vector3> tappedBoardPoints;

protected:
    void OnEnable() override
    {
        Gestures& gestures = Runtime::Current().Service<Gestures>();
        _swipe = ScopedSubscription(gestures.OnSwipe, [this](const Finger& f) { OnSwipe(f); });
        _tap = ScopedSubscription(gestures.OnTap, [this](const Finger&) { OnTap(); });
    }
    // The handlers capture this, so the subscriptions are dropped whenever the component is
    // disabled and a gesture can't call into it then.
    void OnDisable() override
    {
        _swipe.Reset();
        _tap.Reset();
    }

private:
    void OnSwipe(const Finger& finger)
    {
        const float dy = finger.screenPosition.y - finger.startScreenPosition.y;
        // A negative dy switches the view on and a positive one off. The comparison is strict, so
        // 100 pixels exactly do nothing, and without a camera the flick is ignored.
        if (std::fabs(dy) > 100.0f && topCamera) topCamera->Owner().SetActive(dy < 0.0f);
    }
    void OnTap()
    {
        const Ray ray =
            Camera::Main()->ScreenPointToRay(Runtime::Current().Service<Input>().PointerPosition());
        // Solves origin.y + t * direction.y = 0 for the board plane at height zero: from a height
        // of 10 with direction.y = -0.5, t is 20. The ray must not run parallel to the board.
        const float distance = -ray.origin.y / ray.direction.y;
        tappedBoardPoints.push_back(ray.GetPoint(distance));
    }

    ScopedSubscription _swipe;
    ScopedSubscription _tap;
};
} // namespace

TEST_F(CameraDirectorFixture, FlicksSwitchTheOverheadViewThroughRealInput)
{
    FlickAndTapProbe& probe = scene.CreateObject("Player").AddComponent<FlickAndTapProbe>();
    probe.topCamera = topView;
    Input& input = runtime.Service<Input>();
    Frames(1);

    // Spreads the flick over three frames, with the press, half the way and the release each seen
    // in its own step.
    const auto flick = [&](float dy)
    {
        input.PushPointerDown({540, 960});
        Frames(1);
        input.PushPointerMove({540, 960 + dy * 0.5f});
        Frames(1);
        input.PushPointerUp({540, 960 + dy});
        Frames(1);
    };
    // The entries build on each other: repeating a direction changes nothing, and 80 pixels are
    // too few to switch either way. The last one, at 101, is just over the limit and leaves the
    // overhead view on.
    const struct
    {
        float dy;
        bool topActive;
    } flicks[] = {{-150, true}, {-150, true}, {80, true},  {150, false},
                  {-80, false}, {150, false}, {-101, true}};
    for (const auto& f : flicks)
    {
        flick(f.dy);
        EXPECT_EQ(topObject.ActiveSelf(), f.topActive) << f.dy;
    }
    Frames(30);
    EXPECT_EQ(Director().Live(), topView);
    ExpectNear(MainPosition(), TopPosition);
}

TEST_F(CameraDirectorFixture, ATapLandsOnTheBoardPointUnderTheFinger)
{
    FlickAndTapProbe& probe = scene.CreateObject("Player").AddComponent<FlickAndTapProbe>();
    Input& input = runtime.Service<Input>();
    Frames(1); // the main camera now sits at the default view
    const Vector3 cells[] = {{0, 0, 0}, {1.5f, 0, 2}, {-2, 0, 4}};
    for (const Vector3& cell : cells)
    {
        // Projects the cell to the screen and taps there, so the probe has to find the same cell
        // by the way back through ScreenPointToRay.
        const Vector3 screen = mainCamera->WorldToScreenPoint(cell);
        input.PushPointerDown({screen.x, screen.y});
        // Press and release are both queued before the step, so a tap that starts and ends within
        // one frame must still be reported.
        input.PushPointerUp({screen.x, screen.y});
        Frames(1);
    }
    ASSERT_EQ(probe.tappedBoardPoints.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        ExpectNear(probe.tappedBoardPoints[i], cells[i], 2e-3f);
}
