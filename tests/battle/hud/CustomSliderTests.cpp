/*
 * Checks how a health-style bar turns a value into the width of its fill, both when it jumps there
 * and when it slides there. MakeBar builds a bar and leaves its rectangles in the fixture, and the
 * tests then set values, step frames and read the fill's width. A slide takes about 0.1 s, so at
 * 60 frames a second seven steps finish it and three stop it half way. Further tests interrupt a
 * slide, stop the game's time and leave the rectangles out.
 */
#include "battle/hud/CustomSlider.h"
#include "engine/core/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/BattleFixture.h"

#include <fmt/format.h>

using Kestrune::UI::CustomSlider;

namespace
{
// A frame 120 wide with a fill anchored 5 in from its left and 10 wide: the fill spans 10 at value 0 and
// 120 - 2 x 5 = 110 at value 1.
class CustomSliderTest : public BattleTesting::BattleTest
{
protected:
    // Each call points frame and fill at the newest bar, so a test with two bars must keep the
    // first fill itself. The references are set inside the builder because the slider has already
    // looked for them by the time Make returns.
    CustomSlider& MakeBar(bool useLerp)
    {
        CustomSlider* slider = nullptr;
        Make("Bar",
             [&](Engine::SceneObject& o)
             {
                 frame = &o.AddComponent<Engine::RectTransform>();
                 frame->sizeDelta = {120, 20};
                 Engine::Image& frameImage = o.AddComponent<Engine::Image>();
                 Engine::SceneObject& f = o.CreateChild("Fill");
                 fill = &f.AddComponent<Engine::RectTransform>();
                 // Anchor and pivot sit on the left edge, so a wider fill grows to the right only
                 // and keeps its gap of 5.
                 fill->anchorMin = fill->anchorMax = fill->pivot = {0.0f, 0.5f};
                 fill->anchoredPosition = {5, 0};
                 fill->sizeDelta = {10, 16};
                 Engine::Image& fillImage = f.AddComponent<Engine::Image>();
                 slider = &o.AddComponent<CustomSlider>();
                 slider->container = &frameImage;
                 slider->fillImage = &fillImage;
                 slider->useLerp = useLerp;
             });
        return *slider;
    }
    Engine::RectTransform* frame = nullptr;
    Engine::RectTransform* fill = nullptr;
};
} // namespace

TEST_F(CustomSliderTest, WidthsForEachModeAgreeAtTheEndsAndDifferBetween)
{
    // The animated bar interpolates between the two ends: 0.5 gives 10 + 0.5 x 100 = 60. The
    // direct bar scales the full width and never goes below the minimum: 0.5 gives 55, while 0.05
    // gives 5.5 and is raised to 10.
    const struct
    {
        float value;
        float animated, direct;
    } cases[] = {
        {0.5f, 60, 55}, {0.05f, 15, 10}, {0, 10, 10}, {1, 110, 110}, {-1, 10, 10}, {2, 110, 110},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fmt::format("value {:g}", c.value));
        CustomSlider& animated = MakeBar(true);
        Engine::RectTransform* animatedFill = fill;
        CustomSlider& direct = MakeBar(false);
        EXPECT_FLOAT_EQ(animated.MinSize(), 10.0f);
        EXPECT_FLOAT_EQ(animated.MaxSize(), 110.0f);

        animated.SetValue(c.value);
        direct.SetValue(c.value);
        EXPECT_FLOAT_EQ(fill->sizeDelta.x, c.direct);
        EXPECT_FLOAT_EQ(animatedFill->sizeDelta.x, 10.0f)
            << "the animated bar only starts moving at the next update";
        Step(7); // a little over 0.1 s
        EXPECT_FLOAT_EQ(animatedFill->sizeDelta.x, c.animated);
        EXPECT_FLOAT_EQ(animatedFill->sizeDelta.y, 16.0f);
        EXPECT_FLOAT_EQ(fill->sizeDelta.y, 16.0f);
        // Only the width is clamped: Value still returns -1 or 2 as it was set.
        EXPECT_FLOAT_EQ(animated.Value(), c.value);
        EXPECT_FLOAT_EQ(frame->sizeDelta.x, 120.0f) << "the frame is never resized";
    }
}

TEST_F(CustomSliderTest, ASecondValueStopsTheRunningTweenWhereItIs)
{
    CustomSlider& bar = MakeBar(true);
    bar.SetValue(1.0f);
    Step(3); // half way
    const float midway = fill->sizeDelta.x;
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 110.0f);

    bar.SetValue(0.0f);
    Step(1);
    EXPECT_LT(fill->sizeDelta.x, midway) << "the new tween starts from where the first one stopped";
    EXPECT_GT(fill->sizeDelta.x, 10.0f);
    Step(7);
    EXPECT_FLOAT_EQ(fill->sizeDelta.x, 10.0f);
    // Ten more frames would be enough for a surviving first tween to pull the fill back towards
    // 110.
    Step(10);
    EXPECT_FLOAT_EQ(fill->sizeDelta.x, 10.0f) << "the first tween is not resumed";
}

TEST_F(CustomSliderTest, AnimatedBarsMoveWhileTheGameIsPaused)
{
    CustomSlider& bar = MakeBar(true);
    // With a time scale of 0 scaled time stands still, so the fill can only reach 10 + 0.5 x 100 =
    // 60 if the tween runs on unscaled time.
    runtime.Clock().SetTimeScale(0.0f);
    bar.SetValue(0.5f);
    Step(7);
    EXPECT_FLOAT_EQ(fill->sizeDelta.x, 60.0f);
}

TEST_F(CustomSliderTest, ABarWithoutRectanglesWarnsAndDrawsNothing)
{
    CustomSlider* slider = nullptr;
    Make("Broken", [&](Engine::SceneObject& o) { slider = &o.AddComponent<CustomSlider>(); });
    // The warning comes while the object is being made, before a value is set. The later SetValue
    // must still store its value without touching the absent rectangles.
    EXPECT_TRUE(log.Contains("CustomSlider", Engine::LogLevel::Warning));
    slider->SetValue(0.5f);
    Step(7);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}
