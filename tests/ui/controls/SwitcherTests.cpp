/*
 * Drives switches and percentage sliders by simulated pointer input and by code, and checks the
 * handle, the colour, the events, the tweens and the saved setting behind them. MakeSwitch and
 * MakeSlider hand back a component whose object is still inactive, so a test can set fields before
 * Activate runs the enabling step. Time passes only in the frames a test asks for, which lets it
 * look at a tween half way. The last test uses another fixture, where a callback builds the scene
 * and played clicks are counted.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "tests/ui/FrameworkUiFixture.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/controls/LwSlider.h"
#include "ui/controls/SaveValueSlider.h"
#include "ui/controls/SaveValueSwitcher.h"
#include "ui/controls/Switcher.h"

#include <vector>

using namespace Engine;
using InterfaceTesting::InterfaceFixture;
using Loomwork::Modules::SaveValueSystem::SaveValueBool;
using Loomwork::Modules::SaveValueSystem::SaveValueFloat;
using Loomwork::Modules::SaveValueSystem::SaveValueSlider;
using Loomwork::Modules::SaveValueSystem::SaveValueSwitcher;
using Loomwork::UI::LwSlider;
using Loomwork::UI::Switcher;

namespace
{
// The handle's colour when the switch is off; the tests set no colours themselves, so this has to
// match the component's default.
const Color Red{1, 0, 0, 1};

// A switch at (100, 1000): a container image of the given width, 60 high, with a handle child.
class SwitcherTest : public InterfaceFixture
{
protected:
    // S may be a class derived from Switcher, such as SaveValueSwitcher. With the default sizes
    // the handle rests at 40 or -40: half of 200, less half of 80, less a default offset of 20.
    template <class S = Switcher> S& MakeSwitch(float containerWidth = 200, float handleWidth = 80)
    {
        RectTransform& box = Element("Switch", 100, 1000, containerWidth, 60);
        box.Owner().AddComponent<Image>();
        RectTransform& knob =
            Element("Handle", containerWidth * 0.5f - handleWidth * 0.5f, 0, handleWidth, 60, &box.Owner());
        // The handle is switched on by itself here, so that activating the container later is
        // enough to make both live.
        knob.Owner().SetActive(true);
        knob.anchoredPosition.y = 7; // never touched by the switch
        auto& image = knob.Owner().AddComponent<Image>();
        // Keeps the handle out of pointer hits, so that a press on it reaches the container, which
        // carries the switch.
        image.raycastTarget = false;
        auto& s = box.Owner().AddComponent<S>();
        s.container = box.Owner().GetComponent<Image>();
        s.handle = &image;
        s.clickSound = false;
        // Subscribed before the switch is enabled, so an event sent by the first enable is
        // recorded too. Tests that look only at later changes clear the list after Activate.
        s.OnValueChanged.Subscribe([this](bool v) { changes.push_back(v); });
        // Points at the handle of the switch made last; a test with two switches has to keep the
        // first pointer itself.
        handle = &knob;
        return s;
    }
    float HandleX() const { return handle->anchoredPosition.x; }
    Color HandleColor() const { return handle->Owner().GetComponent<Image>()->color; }
    // A press at the switch's left part, moves right by `dx` pixels, release.
    void Drag(float fromX, float dx)
    {
        // Each event gets a frame of its own, so the press, the move and the release reach the
        // switch as separate steps. The height of 1030 is the middle of a container that spans
        // 1000 to 1060.
        input.PushPointerDown({fromX, 1030});
        Frame();
        input.PushPointerMove({fromX + dx, 1030});
        Frame();
        input.PushPointerUp({fromX + dx, 1030});
        Frame();
    }

    RectTransform* handle = nullptr;
    // Every value sent by OnValueChanged, in order; comparing the whole list also catches events
    // that come twice.
    std::vector<bool> changes;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Geometry and look

TEST_F(SwitcherTest, TheHandleRestsHalfTheFreeTrackFromTheCentre)
{
    struct Case
    {
        float container, handleWidth, offset, expected;
    };
    // The expected position is half the container less half the handle less the offset: 300, 100
    // and 20 give 150 - 50 - 20 = 80. The last two rows have less free track than offset, so the
    // result is negative (50 - 50 - 20 = -20) and the on side lies left of the centre; it is not
    // clamped to 0.
    const Case cases[] = {
        {200, 80, 20, 40}, {200, 80, 0, 60}, {300, 100, 20, 80}, {100, 100, 20, -20}, {120, 40, 60, -20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.container << " / " << c.handleWidth << " / " << c.offset);
        Switcher& s = MakeSwitch(c.container, c.handleWidth);
        // Set before Activate, because enabling already places the handle by this offset.
        s.posOffSet = c.offset;
        Activate(s);
        EXPECT_FLOAT_EQ(s.HandlePosition(), c.expected);
        EXPECT_FLOAT_EQ(HandleX(), c.expected) << "initValue on: at +position at once";
        // The second argument asks for the move without a tween: the next line reads the final
        // position although no frame has run.
        s.SetValue(false, true);
        EXPECT_FLOAT_EQ(HandleX(), -c.expected);
        EXPECT_FLOAT_EQ(handle->anchoredPosition.y, 7.0f);
        // The next case builds its switch at the same place, so the old one is destroyed and a
        // frame is run first.
        Destroy(s.Owner());
        Frame();
    }
}

// A new switch is off until it is enabled. With initValue off the enable changes nothing and sends
// no event, while a later enable that turns a switch from on to off does send one.
TEST_F(SwitcherTest, EnablingSnapsToInitValueWithoutAnimationOrEvent)
{
    Switcher& s = MakeSwitch();
    s.initValue = false;
    Activate(s);
    EXPECT_FALSE(s.IsOn());
    EXPECT_FLOAT_EQ(HandleX(), -40.0f);
    EXPECT_EQ(HandleColor(), Red);
    EXPECT_TRUE(changes.empty()) << "it already was off";
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    s.SetValue(true);
    // Thirty frames are about 0.5 s, longer than the 0.3 s tween, so the handle has reached the on
    // side before the object is disabled.
    Frames(30);
    s.Owner().SetActive(false);
    s.Owner().SetActive(true);
    EXPECT_FALSE(s.IsOn()) << "every enable goes back to initValue";
    EXPECT_FLOAT_EQ(HandleX(), -40.0f);
    // The true comes from SetValue and the false from the second enable, which really changed the
    // state.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// Looks at the tween at 0.15 s and at 0.3 s. The state and the event change at once with the tap;
// only the handle and its colour take time.
TEST_F(SwitcherTest, ATapTogglesWithTweensOfPositionAndColour)
{
    Switcher& s = MakeSwitch();
    Activate(s);
    ASSERT_TRUE(s.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true})) << "the first enable turned the new switch on";
    changes.clear();

    Tap({150, 1030}); // the tweens start in this frame and advance by it
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    // The tap's frame has already used 1/60 s of the tween, so the rest of the first 0.15 s is
    // what remains to be run.
    Frame(0.15f - 1.0f / 60.0f);
    // Half way through 0.3 s: OutBack gives 1 + 2.70158 u^3 + 1.70158 u^2 with u = -0.5 (overshoot),
    // the colour's default OutQuad gives 0.75.
    const float eased = 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f;
    // The eased value is about 1.088, which puts the handle near 40 - 87 = -47, beyond its resting
    // place at -40.
    EXPECT_NEAR(HandleX(), 40.0f - 80.0f * eased, 0.05f);
    // Going from green to red, three quarters of the way gives a red of 0.75 and leaves a green of
    // 0.25.
    EXPECT_NEAR(HandleColor().r, 0.75f, 0.01f);
    EXPECT_NEAR(HandleColor().g, 0.25f, 0.01f);
    Frame(0.15f);
    EXPECT_FLOAT_EQ(HandleX(), -40.0f);
    EXPECT_EQ(HandleColor(), Red);
    // The end of the tweens must not announce the change a second time.
    EXPECT_EQ(changes.size(), 1u);
}

// SetIsOn is the way to change the state without the visuals: it sends the event but starts no
// tween, so the handle is still at 40 half a second later. The repeated call finds the state
// unchanged and sends nothing.
TEST_F(SwitcherTest, IsOnChangesTheStateWithoutMovingTheHandle)
{
    Switcher& s = MakeSwitch();
    Activate(s);
    changes.clear();
    s.SetIsOn(false);
    s.SetIsOn(false);
    Frames(30);
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(HandleX(), 40.0f);
}

// Two frames of 0.2 s cover the 0.3 s tween. The handle would still be at 40 if the tween ran on
// game time, which stands still during a pause.
TEST_F(SwitcherTest, TheSwitchMovesWhileTheGameIsPaused)
{
    Switcher& s = MakeSwitch();
    Activate(s);
    Pause();
    s.Toggle();
    Frames(2, 0.2f);
    EXPECT_FLOAT_EQ(HandleX(), -40.0f);
}

// ---------------------------------------------------------------------------------------------
// Drags

TEST_F(SwitcherTest, ADragBeyondHalfTheContainerSetsTheSide)
{
    struct Case
    {
        const char* name;
        bool startOn;
        float dx;
        bool endsOn;
        std::vector<bool> changes;
    };
    // The container is 200 wide, so the limit is 100 pixels and has to be exceeded: 100 leaves the
    // switch alone, 101 sets it. The direction picks the side, so a long drag towards the side it
    // is already on changes nothing.
    const Case cases[] = {
        {"exactly half to the right changes nothing", false, 100, false, {}},
        {"one pixel more turns it on", false, 101, true, {true}},
        {"to the left turns it off", true, -101, false, {false}},
        {"right on a switch that is on does nothing", true, 150, true, {}},
        {"a short drag does nothing", true, -60, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Switcher& s = MakeSwitch();
        s.initValue = c.startOn;
        Activate(s);
        // Drops the event that the enable sends in the cases that start on.
        changes.clear();
        // A drag to the right starts near the left edge and one to the left near the right edge,
        // so both stay inside the container's 100 to 300: 110 + 150 = 260 and 290 - 101 = 189.
        Drag(c.dx > 0 ? 110.0f : 290.0f, c.dx);
        EXPECT_EQ(s.IsOn(), c.endsOn);
        EXPECT_EQ(changes, c.changes);
        if (c.changes.empty())
        {
            EXPECT_EQ(tweens.ActiveCount(), 0u) << "no tween either";
        }
        Destroy(s.Owner());
        Frame();
    }
}

// ---------------------------------------------------------------------------------------------
// A switch bound to a saved setting

TEST_F(SwitcherTest, ABoundSwitchShowsTheSettingAndWritesEveryChange)
{
    SaveValueBool setting;
    std::vector<bool> announced;
    // Subscribed before the switch is enabled, so that the write made by enabling shows up in the
    // list.
    setting.OnValueChanged.Subscribe([&announced](bool v) { announced.push_back(v); });
    auto& s = MakeSwitch<SaveValueSwitcher>();
    s.saveValueBool = &setting; // in memory: false, initValue ignored
    Activate(s);

    EXPECT_FALSE(s.IsOn());
    EXPECT_FLOAT_EQ(HandleX(), -40.0f) << "snapped to the setting without animation";
    EXPECT_TRUE(changes.empty()) << "it already was off";
    EXPECT_EQ(announced, (std::vector<bool>{false})) << "enabling writes the value back into the setting";

    // A tap turns the switch on and writes the setting, which in turn notifies the switch that
    // wrote it. The single event shows that this echo is not taken for a new change.
    Tap({150, 1030});
    EXPECT_TRUE(setting.CurrentValue());
    EXPECT_EQ(changes, (std::vector<bool>{true})) << "the switch's event fires once per change";

    // A change made elsewhere is followed, with animation.
    setting.SetValue(false);
    // No frame has run since the setting changed: the state follows inside SetValue, and only the
    // handle needs the frames below.
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    Frames(2, 0.2f);
    EXPECT_FLOAT_EQ(HandleX(), -40.0f);

    // Disabled, it no longer follows; enabled again, it shows the setting.
    s.Owner().SetActive(false);
    setting.SetValue(true);
    EXPECT_FALSE(s.IsOn());
    s.Owner().SetActive(true);
    EXPECT_TRUE(s.IsOn());
    EXPECT_FLOAT_EQ(HandleX(), 40.0f);
}

// The switches know nothing of each other; the change travels from the first through the shared
// setting to the second.
TEST_F(SwitcherTest, TwoSwitchesOnOneSettingStayInStep)
{
    SaveValueBool setting;
    auto& first = MakeSwitch<SaveValueSwitcher>();
    first.saveValueBool = &setting;
    Activate(first);
    // The next MakeSwitch overwrites handle, so the first one is kept here.
    RectTransform* firstHandle = handle;
    auto& second = MakeSwitch<SaveValueSwitcher>();
    second.saveValueBool = &setting;
    second.GetTransform(); // same place; driven by code only
    Activate(second);

    // Both start off, as the new setting does, so this toggle turns both on and both handles have
    // to end at 40.
    first.Toggle();
    EXPECT_TRUE(second.IsOn());
    Frames(2, 0.2f);
    EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(firstHandle->anchoredPosition.x, 40.0f);
}

// ---------------------------------------------------------------------------------------------
// Percentage sliders

TEST(LwSliderPercentage, IsTheValueOverTheMaximumRoundedToAWholeNumber)
{
    struct Case
    {
        float value, maxValue;
        const char* text;
    };
    // The quotient times 100 is rounded with halves going up: 12.5 gives 13 and 12.4 gives 12.
    // Negative values are not clamped. A maximum of 0 gives 0%, and so does 3e38 over 1e-38, whose
    // quotient of 3e76 is far beyond the float range.
    const Case cases[] = {
        {0.3f, 1.0f, "30%"},  {1.0f, 2.0f, "50%"},   {0.5f, 1.0f, "50%"},   {0.0f, 1.0f, "0%"},
        {1.0f, 1.0f, "100%"}, {0.125f, 1.0f, "13%"}, {0.124f, 1.0f, "12%"}, {-0.5f, 1.0f, "-50%"},
        {7.0f, 10.0f, "70%"}, {0.0f, 0.0f, "0%"},    {1.0f, 0.0f, "0%"},    {3e38f, 1e-38f, "0%"},
    };
    for (const Case& c : cases)
    {
        // Starts with other text, to show that the result replaces the string and is not appended
        // to it.
        std::string out = "old";
        LwSlider::FormatPercentage(c.value, c.maxValue, out);
        EXPECT_EQ(out, c.text) << c.value << " of " << c.maxValue;
    }
}

namespace
{
class SliderTest : public InterfaceFixture
{
protected:
    // Builds a slider 400 wide from x = 100, with a fill and a label. S may be a derived class
    // such as SaveValueSlider. The field s.slider is left unset, since enabling finds the Slider
    // on the same object.
    template <class S = LwSlider> S& MakeSlider(float minValue, float maxValue, float value)
    {
        RectTransform& track = Element("Slider", 100, 500, 400, 40);
        auto& slider = track.Owner().AddComponent<Slider>();
        slider.SetMaxValue(maxValue);
        slider.SetMinValue(minValue);
        // Set last, when the range it belongs to is in place.
        slider.SetValue(value);
        RectTransform& fill = Element("Fill", 0, 0, 0, 40, &track.Owner());
        fill.Owner().SetActive(true);
        fill.anchorMax = {0, 1};
        fill.Owner().AddComponent<Image>();
        slider.fillRect = &fill;
        label = &track.Owner().CreateChild("Value").AddComponent<Text>();
        auto& s = track.Owner().AddComponent<S>();
        s.currentValueText = label;
        return s;
    }
    Text* label = nullptr;
};
} // namespace

// The label is written when the component is enabled and again on each change of the slider,
// without waiting for a frame.
TEST_F(SliderTest, ThePercentageShowsOnEnableAndFollowsTheSlider)
{
    struct Case
    {
        float minValue, maxValue, value;
        const char* text;
    };
    // The third case shows that the percentage counts from zero, not from the minimum: 0.5 in a
    // range of 0.5 to 1 reads 50%, though the slider is at its lowest point.
    const Case cases[] = {{0, 1, 0.3f, "30%"}, {0, 2, 1, "50%"}, {0.5f, 1, 0.5f, "50%"}};
    for (const Case& c : cases)
    {
        LwSlider& s = MakeSlider(c.minValue, c.maxValue, c.value);
        Activate(s);
        EXPECT_EQ(label->text, c.text);
        Destroy(s.Owner());
        Frame();
    }

    LwSlider& s = MakeSlider(0, 1, 0.3f);
    Activate(s);
    s.slider->SetValue(0.75f);
    EXPECT_EQ(label->text, "75%");
    // A press across the track sets the value from the pointer: a quarter of the way.
    input.PushPointerDown({200, 520});
    // The track spans 100 to 500, so a press at 200 is (200 - 100) / 400 = 0.25; the queued press
    // takes effect in this frame.
    Frame();
    EXPECT_EQ(label->text, "25%");
}

TEST_F(SliderTest, ASliderWithoutLabelOrOwnSliderStillWorks)
{
    SceneObject& o = Inactive("Bare");
    auto& s = o.AddComponent<LwSlider>();
    Activate(o);
    ASSERT_NE(s.slider.Get(), nullptr) << "a slider is added to the object";
    EXPECT_EQ(s.slider.Get(), o.GetComponent<Slider>());
    s.slider->SetValue(0.5f); // no label: nothing to write, nothing fails
}

// The order on enabling matters. The slider starts at 0 in a range of 0 to 1, so if it already
// wrote to the setting while it took over the new range, the stored 1.5 would be lost.
TEST_F(SliderTest, ABoundSliderTakesTheSettingsRangeAndValueAndWritesEveryChange)
{
    SaveValueFloat volume;
    volume.minValue = 0.5f;
    volume.maxValue = 2.0f;
    volume.SetValue(1.5f);
    std::vector<float> announced;
    // Subscribed after the value is set, so the list holds only what the slider causes.
    volume.OnValueChanged.Subscribe([&announced](float v) { announced.push_back(v); });
    auto& s = MakeSlider<SaveValueSlider>(0.0f, 1.0f, 0.0f);
    s.saveValueFloat = &volume;
    Activate(s);

    EXPECT_FLOAT_EQ(s.slider->MinValue(), 0.5f);
    EXPECT_FLOAT_EQ(s.slider->MaxValue(), 2.0f);
    EXPECT_FLOAT_EQ(s.slider->Value(), 1.5f);
    EXPECT_FLOAT_EQ(volume.CurrentValue(), 1.5f) << "taking the range did not overwrite the setting";
    // Measured against the setting's maximum: 1.5 / 2 = 75%.
    EXPECT_EQ(label->text, "75%");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // announced.
    ASSERT_FALSE(announced.empty());
    EXPECT_FLOAT_EQ(announced.back(), 1.5f) << "enabling writes the setting's own value back";

    s.slider->SetValue(1.0f);
    EXPECT_FLOAT_EQ(volume.CurrentValue(), 1.0f);
    EXPECT_EQ(label->text, "50%");

    s.Owner().SetActive(false);
    // Changed while the slider is disabled; the next enable has to read the setting afresh.
    volume.SetValue(2.0f);
    s.Owner().SetActive(true);
    EXPECT_FLOAT_EQ(s.slider->Value(), 2.0f);
    EXPECT_EQ(label->text, "100%");
}

// ---------------------------------------------------------------------------------------------
// The click of a switch

using SwitcherSoundTest = InterfaceTesting::FrameworkUiTest;

TEST_F(SwitcherSoundTest, ATappedSwitchPlaysTheClickAndADraggedOneDoesNot)
{
    // Filled in by the build callback, which runs during Start, so it can be used only after that
    // call.
    Switcher* s = nullptr;
    build = [this, &s](Scene&)
    {
        RectTransform& box = Element(*canvasObject, "Switch", 100, 1000, 200, 60);
        box.Owner().AddComponent<Image>();
        auto& image = Element(box.Owner(), "Handle", 60, 0, 80, 60).Owner().AddComponent<Image>();
        s = &box.Owner().AddComponent<Switcher>();
        s->container = box.Owner().GetComponent<Image>();
        s->handle = &image;
    };
    Start();
    // Clicks are compared with this count, so sounds played while the scene started do not matter.
    const std::size_t before = Clicks();
    Tap({150, 1030});
    EXPECT_FALSE(s->IsOn());
    EXPECT_EQ(Clicks() - before, 1u);

    // A move of 140 pixels is more than half of the 200 wide container, so this drag really turns
    // the switch on and its silence is not just that of a drag without effect.
    Keys().PushPointerDown({110, 1030});
    Step();
    Keys().PushPointerMove({250, 1030});
    Step();
    Keys().PushPointerUp({250, 1030});
    Step();
    EXPECT_TRUE(s->IsOn());
    EXPECT_EQ(Clicks() - before, 1u) << "drags play no sound";

    s->clickSound = false;
    Tap({150, 1030});
    EXPECT_EQ(Clicks() - before, 1u);
}
