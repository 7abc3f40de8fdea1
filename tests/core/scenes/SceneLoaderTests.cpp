/*
 * Checks how a scene change is covered, loaded and uncovered by watching the overlay or the circle
 * frame by frame. LoadNow has to come before Loader() and Overlay() are used, and AddCircles
 * before LoadNow, since it only sets a hook for that load. Run then steps the runtime until
 * nothing is loading and returns a sample per frame, which the tests compare with the expected
 * half second of cover and half second of uncover. The list scenes->begun tells which scene loads
 * really started, and in what order.
 */
#include "core/scenes/FadeInAnimation.h"
#include "core/scenes/FadeOutAnimation.h"
#include "engine/scene/Transform.h"
#include "tests/core/FrameworkFixture.h"

#include <cmath>

using namespace CoreTesting;
using Loomwork::Modules::SceneLoaderSystem::FadeInAnimation;
using Loomwork::Modules::SceneLoaderSystem::FadeOutAnimation;

namespace
{
// One frame of a load as the player would see it.
struct Sample
{
    double seconds; // unscaled time since the request
    float alpha;
    // True only while the overlay both blocks raycasts and is interactable.
    bool blocking;
    // Once true it stays true for the rest of a run, because it compares the growing list of begun
    // loads with its length at the start.
    bool loadBegun;
};
} // namespace

class SceneLoaderTest : public FrameworkTest
{
protected:
    // Adds FadeInAnimation and/or FadeOutAnimation beside the loader, each with its own circle and group.
    void AddCircles(bool fadeIn, bool fadeOut)
    {
        // The flags are copied because the hook runs later, inside LoadNow, when the arguments are
        // gone; `this` lets it hand the group and circle back to the test. Both animations get the
        // same group and the same circle, so the circle that grows to cover is the one that
        // shrinks to uncover.
        extendFramework = [=, this](Engine::SceneObject& root)
        {
            Engine::SceneObject& loader = *root.Find("SceneLoader");
            Engine::SceneObject& circles = loader.CreateChild("Circles");
            auto& group = circles.AddComponent<Engine::CanvasGroup>();
            circleGroup = &group;
            circle = &circles.CreateChild("Circle").GetTransform();
            if (fadeIn)
            {
                auto& in = loader.AddComponent<FadeInAnimation>();
                in.canvasGroup = &group;
                in.circle = circle;
            }
            if (fadeOut)
            {
                auto& out = loader.AddComponent<FadeOutAnimation>();
                out.canvasGroup = &group;
                out.circle = circle;
            }
        };
    }

    // Runs frames until the loader is idle, recording each one.
    std::vector<Sample> Run(int maxFrames = 200)
    {
        std::vector<Sample> samples;
        const double start = runtime->Clock().UnscaledTime();
        // Leaves out loads begun earlier, such as Splash. Taking it after the request is early
        // enough, because a load begins only once the cover is complete.
        const std::size_t begunBefore = scenes->begun.size();
        // The frame limit ends the loop if a load never finishes. When nothing is loading, no
        // frame runs and the result is empty, so a caller has to be sure of a load before it uses
        // back().
        for (int i = 0; i < maxFrames && (Loader()->IsLoading() || runtime->Scenes().IsLoading()); ++i)
        {
            Step();
            // Read after the step, so each sample shows the state at the end of its frame.
            samples.push_back({runtime->Clock().UnscaledTime() - start, Overlay()->alpha,
                               Overlay()->blocksRaycasts && Overlay()->interactable,
                               scenes->begun.size() > begunBefore});
        }
        return samples;
    }

    // Gives the time of the first sample with a load begun, or -1 if there is none, which can't be
    // mistaken for a real time.
    static double FirstBegun(const std::vector<Sample>& samples)
    {
        for (const Sample& s : samples)
            if (s.loadBegun) return s.seconds;
        return -1.0;
    }

    // Both stay null until the hook from AddCircles has run. The scene's objects own what they
    // point to.
    Engine::CanvasGroup* circleGroup = nullptr;
    Engine::Transform* circle = nullptr;
};

TEST_F(SceneLoaderTest, SetupLeavesTheOverlayInvisibleAndInert)
{
    LoadNow("Splash");
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Overlay()->alpha, 0.0f);
    EXPECT_FALSE(Overlay()->interactable);
    EXPECT_FALSE(Overlay()->blocksRaycasts);
    EXPECT_FALSE(Loader()->IsLoading());
}

TEST_F(SceneLoaderTest, PlainFadesCoverLoadUncoverThenCallBack)
{
    LoadNow("Splash");
    int calls = 0;
    Loader()->LoadScene("Game", [&] { ++calls; });
    EXPECT_TRUE(Overlay()->blocksRaycasts); // input is blocked from the first step
    const std::vector<Sample> samples = Run();
    ASSERT_FALSE(samples.empty());

    const double begun = FirstBegun(samples);
    ASSERT_GT(begun, 0.0);
    // The load starts once the cover is complete, half a second in.
    EXPECT_NEAR(begun, 0.5, 0.05);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const Sample& s = samples[i];
        EXPECT_EQ(s.loadBegun, s.seconds >= begun);
        // The frame before the load began ended fully covered.
        EXPECT_TRUE(i + 1 == samples.size() || samples[i + 1].seconds != begun || s.alpha == 1.0f) << s.alpha;
        // Only the last sample may have input unblocked, since the overlay lets go in the frame
        // that ends the load.
        EXPECT_TRUE(i + 1 == samples.size() || s.blocking) << s.seconds;
    }
    // Half a second to cover plus half a second to uncover; the tolerance allows for phases that
    // end on whole frames.
    EXPECT_NEAR(samples.back().seconds, 1.0, 0.07);
    EXPECT_EQ(samples.back().alpha, 0.0f);
    EXPECT_FALSE(samples.back().blocking);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Game");
}

TEST_F(SceneLoaderTest, AReloadWhilePausedFadesAtNormalSpeed)
{
    LoadNow("Splash");
    Loader()->LoadScene("Game");
    Run();
    // Stops scaled time completely. The fades still meet their half-second marks, so they have to
    // run on unscaled time, as the samples do.
    runtime->Clock().SetTimeScale(0.0f);
    // Drops Splash and the first Game load, so that the list shows the reload alone.
    scenes->begun.clear();
    Loader()->ReloadCurrentScene();
    const std::vector<Sample> samples = Run();
    EXPECT_EQ(scenes->begun, (std::vector<std::string>{"Game"}));
    EXPECT_NEAR(FirstBegun(samples), 0.5, 0.05);
    EXPECT_NEAR(samples.back().seconds, 1.0, 0.07);
}

TEST_F(SceneLoaderTest, AFadeOutBesideThePlainCoverUncoversWithTheShrinkingCircle)
{
    AddCircles(true, true);
    LoadNow("Splash");
    // Both animations stay attached; this only sends the cover back to the plain fade, while the
    // uncover still uses the circle.
    Loader()->useCustomFadeAnimation = false;
    // Starts the circle at a visible size, so that ending at 0 proves it shrank.
    circle->SetLocalScale({1.0f, 1.0f, 1.0f});
    Loader()->LoadScene("Game");
    const std::vector<Sample> samples = Run();
    // Covered by the overlay's alpha (the circle was not grown), uncovered by the circle.
    EXPECT_NEAR(FirstBegun(samples), 0.5, 0.05);
    // The circle does the uncovering, so the overlay's alpha is left at 1 and only its hold on
    // input ends.
    EXPECT_EQ(samples.back().alpha, 1.0f);
    EXPECT_FALSE(samples.back().blocking);
    EXPECT_EQ(circle->LocalScale().x, 0.0f);
    EXPECT_EQ(circleGroup->alpha, 1.0f);
}

TEST_F(SceneLoaderTest, CustomCirclesGrowToCoverAndShrinkToUncover)
{
    AddCircles(true, true);
    LoadNow("Splash");
    Loader()->LoadScene("Game");
    EXPECT_EQ(circle->LocalScale().x, 0.0f); // the from-value applies at once
    float largest = 0.0f;
    float scaleBeforeLoad = -1.0f;
    // Steps by hand instead of calling Run, because the check needs the circle's size from the
    // frame before the load began.
    while (Loader()->IsLoading())
    {
        const float before = circle->LocalScale().x;
        const bool begunBefore = scenes->begun.back() == "Game";
        Step();
        largest = std::max(largest, circle->LocalScale().x);
        // True in one frame only, the one in which Game joins the list; `before` is then the size
        // at the end of the previous frame.
        if (!begunBefore && scenes->begun.back() == "Game") scaleBeforeLoad = before;
    }
    EXPECT_FLOAT_EQ(largest, 50.0f);
    EXPECT_EQ(scaleBeforeLoad, 50.0f); // fully covered when the load began
    EXPECT_EQ(circle->LocalScale().x, 0.0f);
    EXPECT_EQ(Overlay()->alpha, 0.0f); // the plain overlay never showed
}

TEST_F(SceneLoaderTest, ANewRequestAbandonsTheLoadUnderWay)
{
    LoadNow("Splash");
    std::vector<std::string> called;
    Loader()->LoadScene("Level 1", [&] { called.push_back("first"); });
    // Stops while the first cover is still closing: Level 1 never appears in the list of begun
    // loads below.
    Step(10);
    // Asks by build index, so this form of LoadScene is exercised along with the one that takes a
    // name.
    Loader()->LoadScene(runtime->Scenes().BuildIndexOf("Level 2"), [&] { called.push_back("second"); });
    Run();
    // The abandoned request loses its callback for good; it isn't called late or together with the
    // second.
    EXPECT_EQ(called, (std::vector<std::string>{"second"}));
    EXPECT_EQ(scenes->begun, (std::vector<std::string>{"Splash", "Level 2"}));
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Level 2");
    EXPECT_EQ(Overlay()->alpha, 0.0f);
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsReportedByTheEngineAndTheOverlayStillClears)
{
    LoadNow("Splash");
    Loader()->LoadScene("Nowhere");
    const std::vector<Sample> samples = Run();
    EXPECT_TRUE(log->Contains("Nowhere", Engine::LogLevel::Error));
    // A failed load still has to go on to the uncover, or the player would be left behind a full
    // overlay with input blocked.
    EXPECT_EQ(samples.back().alpha, 0.0f);
    EXPECT_FALSE(samples.back().blocking);
    EXPECT_EQ(runtime->Scenes().ActiveScene()->Name(), "Splash");
}
