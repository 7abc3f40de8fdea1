/*
 * Drives a Slider through its setters and through pointer input, and checks the value, the change
 * events and the rectangles that show it. SliderTest builds the track, fill area, fill and handle
 * and records each notification in changes. A requested value is rounded and clamped first and
 * compared with the old value afterwards, so events tell of real changes only. Pointer tests queue
 * input and then call Frame, which is when the slider sees it.
 */
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using namespace Engine;
using UiTesting::UiFixture;

namespace
{
// The members are initialised in the order they are declared, after those of UiFixture. Each
// element needs its parent's reference, so moving a child above its parent would use an unbound
// reference.
class SliderTest : public UiFixture
{
protected:
    // A track 200 x 20 at the canvas origin with a fill area inset 10 on each side and a handle.
    RectTransform& track = Element(canvasObject, "Slider", 0, 0, 200, 20);
    RectTransform& fillArea = Element(track.Owner(), "FillArea", 0, 0, 0, 0);
    RectTransform& fill = Element(fillArea.Owner(), "Fill", 0, 0, 0, 0);
    RectTransform& handle = Element(fillArea.Owner(), "Handle", 0, 0, 10, 20);
    Slider& slider = track.Owner().AddComponent<Slider>();
    std::vector<float> changes;

    SliderTest()
    {
        track.Owner().AddComponent<Image>();
        fillArea.anchorMin = {0, 0};
        fillArea.anchorMax = {1, 1};
        fillArea.sizeDelta = {-20, 0};
        // A centred pivot splits the sizeDelta of -20 evenly, so the area runs from 10 to 190.
        // With Element's pivot of 0 it would run from 0 to 180.
        fillArea.pivot = {0.5f, 0.5f};
        // The fill takes the full height of its area and starts with no width; the slider widens
        // it by moving anchorMax.x.
        fill.anchorMax = {0, 1};
        slider.fillRect = &fill;
        slider.handleRect = &handle;
        slider.OnValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
};

struct ClampCase
{
    const char* name;
    float min, max;
    bool whole;
    float input, expected;
};

// Rounding comes before clamping: 2.5 in the range 0.5 to 2.5 rounds to 3 and is then brought back
// to 2.5. A reversed range settles on its minimum, so 3 in 5 to 1 gives 5.
const ClampCase clampCases[] = {
    {"inside the range", 0, 10, false, 3.25f, 3.25f},
    {"below the minimum", 0, 10, false, -4, 0},
    {"above the maximum", 0, 10, false, 11, 10},
    {"infinity is the maximum", 0, 10, false, INFINITY, 10},
    {"whole numbers round to nearest", 0, 10, true, 2.4f, 2},
    {"whole numbers round halves away from zero", 0, 10, true, 2.5f, 3},
    {"negative range", -10, -2, true, -6.5f, -7},
    {"rounding cannot leave a range with fractional bounds", 0.5f, 2.5f, true, 2.5f, 2.5f},
    {"reversed range holds the minimum", 5, 1, false, 3, 5},
    {"empty range", 4, 4, false, 100, 4},
};
} // namespace

TEST_F(SliderTest, ValueIsClampedToTheRangeAndRoundedForWholeNumbers)
{
    for (const ClampCase& c : clampCases)
    {
        SCOPED_TRACE(c.name);
        // Rounding is switched off and the range opened wide first, so that bounds left from the
        // previous row, such as the reversed 5 to 1, do not affect how this row's bounds are
        // taken.
        slider.SetWholeNumbers(false);
        slider.SetMinValue(-1000);
        slider.SetMaxValue(1000);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.input);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
        // The empty and reversed rows matter most here, as dividing by max - min would give a zero
        // or negative divisor.
        EXPECT_GE(slider.NormalizedValue(), 0.0f);
        EXPECT_LE(slider.NormalizedValue(), 1.0f);
    }
}

TEST_F(SliderTest, OnValueChangedFiresOnlyWhenTheValueReallyChanges)
{
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7.0f); // clamped to 1
    slider.SetValue(3.0f); // still 1: no change
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

    slider.SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_EQ(changes.size(), 2u);

    // A new range that moves the value reports it once; one that does not, never.
    slider.SetMaxValue(0.2f);
    slider.SetMaxValue(0.1f);
    slider.SetMinValue(0.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.2f, 0.1f}));

    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true); // 0.1 rounds to 0
    EXPECT_EQ(changes.back(), 0.0f);
}

TEST_F(SliderTest, NotANumberIsRefused)
{
    LogCapture log;
    slider.SetValue(0.75f);
    // Setting 0.75 has itself been reported, so the record is emptied to leave room for
    // notifications caused by the refused calls alone.
    changes.clear();
    slider.SetValue(NAN);
    slider.SetNormalizedValue(NAN);
    slider.SetMinValue(NAN);
    slider.SetMaxValue(NAN);
    slider.SetValueWithoutNotify(NAN);
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    EXPECT_EQ(slider.MinValue(), 0.0f);
    EXPECT_EQ(slider.MaxValue(), 1.0f);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(log.Count("must be a number"), 4u);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue)
{
    slider.SetMaxValue(4.0f);
    slider.SetValue(1.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.25f);
    // The fill area is 180 wide from x = 10: the fill ends at a quarter of it.
    EXPECT_NEAR(fill.ScreenRect().x + fill.ScreenRect().width, 10 + 45, 1e-3f);
    // The value stays 1 but is now the minimum, (1 - 1) / (4 - 1) = 0, so a change of range alone
    // has to move the fill.
    slider.SetMinValue(1.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValueAcrossTheFillArea)
{
    slider.SetMaxValue(100.0f);
    slider.SetWholeNumbers(true);
    // The position is taken along the fill area and not the track: (55 - 10) / 180 = 0.25, which
    // gives 25. Likewise (145 - 10) / 180 = 0.75 gives 75.
    Down({55, 10}); // a quarter of the way along the fill area (10 to 190)
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 25.0f);
    MoveTo({145, 10});
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 75.0f);
    MoveTo({400, 300}); // off the slider: drags keep going to it and clamp
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
    Up({400, 300});
    Frame();
    EXPECT_EQ(changes, (std::vector<float>{25.0f, 75.0f, 100.0f}));

    // The group sits on the canvas object and reaches the slider below it. A press at 55 would
    // otherwise set 25, so a value still at 100 shows that it was ignored.
    canvasObject.AddComponent<CanvasGroup>().interactable = false;
    Down({55, 10});
    Up({55, 10});
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f) << "no input while a group forbids interaction";
}
