/*
 * Drives a notification manager and its popup through simulated frames and checks what is on
 * screen, which of the two still counts as notifying, and what is logged. SetUp wires the objects
 * while the service is inactive; a test then calls SetUpService, sends requests with Notify and
 * lets time pass with Seconds before it reads Shown and Alpha. A request goes through a 0.5 s
 * appearance, its display time and a 0.5 s disappearance, so the waits are chosen to land inside
 * one of these stages or just past it.
 */
#include "engine/ui/Image.h"
#include "engine/ui/SpriteSizes.h"
#include "engine/ui/Text.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"

#include <cmath>
#include <string>

using namespace Engine;
using namespace Loomwork::Modules::NotificationSystem;
using InterfaceTesting::DebugSwitch;

namespace
{
// The notification service as it sits in the framework scene: the manager, its popup below it (a
// 500 x 200 panel at the top of the screen with a 0.5 s fade), a label and an icon.
class NotificationTest : public InterfaceTesting::PopupFixture
{
protected:
    // The middle of the panel built in SetUp: 290 + 500 / 2 = 540 and 1500 + 200 / 2 = 1600.
    // Pointer input sent here hits the popup only while the two agree.
    static constexpr Vector2 PopupCentre{540.0f, 1600.0f};
    static constexpr float Fade = 0.5f;

    void SetUp() override
    {
        // The native size expected on the icon. It differs from the 10 x 10 box made below, so a
        // width of 64 can only come from this entry.
        runtime.Service<SpriteSizes>().Set("icons/Warning", {64.0f, 48.0f});
        SceneObject& service = Inactive("Notifications");
        manager = &service.AddComponent<NotificationManager>();
        RectTransform& panel = Element("Popup", 290, 1500, 500, 200, &service);
        panel.Owner().AddComponent<Image>();
        popupObject = &panel.Owner();
        popup = &popupObject->AddComponent<NotificationPopup>();
        fade = &AddFade(*popupObject, Fade);
        SceneObject& label = Element("Text", 0, 0, 400, 100, popupObject).Owner();
        label.SetActive(true);
        popup->text = &label.AddComponent<Text>();
        SceneObject& icon = Element("Icon", 0, 0, 10, 10, popupObject).Owner();
        icon.SetActive(true);
        iconImage = &icon.AddComponent<Image>();
        popup->iconImage = iconImage;
        popupObject->SetActive(true);
        manager->notificationPopup = popup;
        // Two entries of one kind on purpose: a lookup has to return the first of them.
        manager->icons = {{NotificationIconType::Warning, "icons/Warning"},
                          {NotificationIconType::Warning, "icons/Other"}};
    }
    // The service going live and being set up by the framework manager.
    void SetUpService()
    {
        // Under an inactive service Shown would be false whatever Setup did, so the object goes
        // live first and the hiding can be seen.
        Activate(*manager);
        manager->Setup(InterfaceTesting::SetupArgument());
    }
    bool Shown() const { return popupObject->ActiveInHierarchy(); }
    float Alpha() const { return PopupFixture::Alpha(*popupObject); }
    // Seconds of frames of 0.1 s.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 10.0f)), 0.1f); }

    NotificationManager* manager = nullptr;
    NotificationPopup* popup = nullptr;
    SceneObject* popupObject = nullptr;
    Loomwork::Modules::AnimationSystem::FadeAnimationItem* fade = nullptr;
    Image* iconImage = nullptr;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Showing

TEST_F(NotificationTest, SetupTakesInstanceHidesThePopupAndKeepsTheFirstIconOfAKind)
{
    SetUpService();
    EXPECT_EQ(NotificationManager::Instance(), manager);
    EXPECT_FALSE(Shown());
    std::string sprite;
    ASSERT_TRUE(manager->TryGetIcon(NotificationIconType::Warning, sprite));
    EXPECT_EQ(sprite, "icons/Warning");
    // The string still holds the path from the lookup before, so finding it empty shows that a
    // failed lookup clears its output.
    EXPECT_FALSE(manager->TryGetIcon(NotificationIconType::Idle, sprite));
    EXPECT_TRUE(sprite.empty());
}

// With 0.5 s of fade and 2 s of display the checks fall at 0.5 s (full alpha), 2.5 s (still full),
// 2.8 s (fading) and 3.3 s (hidden). The slack past the nominal 3 s leaves room for the frames
// that notice the end of a stage.
TEST_F(NotificationTest, ANotificationAppearsShowsForItsDurationInRealTimeThenDisappears)
{
    DebugSwitch::Set(true);
    SetUpService();
    manager->Notify("Level up", 2.0f, NotificationIconType::Warning, false);
    EXPECT_TRUE(manager->IsNotifying());
    EXPECT_TRUE(popup->IsNotifying());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->text->text, "Level up");
    EXPECT_EQ(iconImage->spriteName, "icons/Warning");
    EXPECT_TRUE(iconImage->Enabled());
    EXPECT_FLOAT_EQ(iconImage->Owner().GetComponent<RectTransform>()->sizeDelta.x, 64.0f) << "native size";
    EXPECT_TRUE(log.Contains("Notification => <color=White>Level up</color>", LogLevel::Info));
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    Seconds(Fade);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "appeared";
    Seconds(2.0f);
    EXPECT_TRUE(Shown()) << "still within its two seconds (and the frame that notices the end)";
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.3f);
    EXPECT_LT(Alpha(), 1.0f) << "disappearing";
    EXPECT_TRUE(manager->IsNotifying()) << "still notifying while it disappears";
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
    EXPECT_FALSE(popup->IsNotifying());
}

TEST_F(NotificationTest, AKindWithoutAnIconShowsNoPicture)
{
    SetUpService();
    manager->Notify("Plain");
    EXPECT_TRUE(iconImage->spriteName.empty());
    EXPECT_FALSE(iconImage->Enabled()) << "a blank image would draw a plain rectangle";
    EXPECT_FALSE(log.Contains("sprite", LogLevel::Warning));
}

// Icons drawn from SVG files have no size of their own: the icon keeps the box its template gives.
TEST_F(NotificationTest, AnIconOfNoKnownSizeKeepsItsBoxQuietly)
{
    manager->icons = {{NotificationIconType::Warning, "warning"}};
    SetUpService();
    manager->Notify("Careful", 2.0f, NotificationIconType::Warning, false);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(iconImage->spriteName, "warning");
    EXPECT_TRUE(iconImage->Enabled());
    EXPECT_FLOAT_EQ(iconImage->Owner().GetComponent<RectTransform>()->sizeDelta.x, 10.0f);
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// The waits add up, so the second request arrives 0.2, 1.2 and 2.8 s after the first, once in each
// stage. The debug switch is on because an accepted request then logs a line; an empty log
// therefore shows a silent drop and not merely that logging was off.
TEST_F(NotificationTest, NormalRequestsAreDroppedWithoutATraceUntilThePopupIsHidden)
{
    DebugSwitch::Set(true);
    SetUpService();
    manager->Notify("First");
    struct Moment
    {
        const char* name;
        float after;
    };
    // Appearing, showing, disappearing.
    for (const Moment& m : {Moment{"appearing", 0.2f}, Moment{"showing", 1.0f}, Moment{"disappearing", 1.6f}})
    {
        SCOPED_TRACE(m.name);
        Seconds(m.after);
        log.Clear();
        manager->Notify("Second");
        EXPECT_EQ(popup->text->text, "First");
        EXPECT_TRUE(log.Lines().empty());
    }
    Seconds(1.0f);
    ASSERT_FALSE(manager->IsNotifying());
    manager->Notify("Third");
    EXPECT_EQ(popup->text->text, "Third");
}

// The old display would end at 0.5 + 2 = 2.5 s. The new request is forced in at 1.5 s and checked
// 2.5 s later, at 4 s, so a timer left over from the old one would have hidden the popup by then.
TEST_F(NotificationTest, AForcedNotificationReplacesTheOneOnScreenAndStartsItsFullDurationAnew)
{
    SetUpService();
    manager->Notify("Old", 2.0f, NotificationIconType::Idle, false);
    Seconds(1.5f);
    ASSERT_FLOAT_EQ(Alpha(), 1.0f);
    manager->Notify("New", 2.0f, NotificationIconType::Warning, true);
    EXPECT_EQ(popup->text->text, "New");
    EXPECT_EQ(iconImage->spriteName, "icons/Warning");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the appear animation plays again";
    Seconds(Fade + 2.0f);
    EXPECT_TRUE(Shown()) << "the old notification's end does not cut the new one short";
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
}

TEST_F(NotificationTest, TheAppearAnimationWaitsForTheGameButTheDisplayTimeAndDisappearanceDoNot)
{
    SetUpService();
    Pause();
    manager->Notify("Paused");
    // Longer than a whole appearance and display, yet the popup stays: the display time does not
    // start to count until the appearance has finished, and that stands still while the game is
    // paused.
    Seconds(3.0f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the appear sequence runs on scaled time";
    runtime.Clock().SetTimeScale(1.0f);
    Seconds(Fade + 0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Pause();
    Seconds(2.0f + Fade + 0.3f);
    EXPECT_FALSE(Shown()) << "display time and disappearance run on real time";
    EXPECT_FALSE(manager->IsNotifying());
}

// ---------------------------------------------------------------------------------------------
// Dismissing

TEST_F(NotificationTest, ATapDismissesThroughTheReverseAnimationAndOnlyThenAcceptsANewRequest)
{
    SetUpService();
    manager->Notify("Tap me");
    Seconds(1.0f);
    Tap(PopupCentre);
    // The two flags part here: the popup ends its notification at the tap, while the manager stays
    // busy until the fade back is over. That is why the unforced request below is dropped.
    EXPECT_FALSE(popup->IsNotifying());
    EXPECT_TRUE(manager->IsNotifying()) << "until the reverse animation ends";
    EXPECT_LT(Alpha(), 1.0f);
    manager->Notify("Too early");
    EXPECT_EQ(popup->text->text, "Tap me");
    Seconds(Fade + 0.1f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
    manager->Notify("Now");
    EXPECT_EQ(popup->text->text, "Now");
}

// The limit is exclusive and only upward travel counts: +21 dismisses, while +20, -40 and a
// sideways 40 with 5 upwards do not.
TEST_F(NotificationTest, DraggingUpwardsByMoreThanTwentyPixelsDismisses)
{
    struct Case
    {
        const char* name;
        Vector2 travel;
        bool dismisses;
    };
    const Case cases[] = {
        {"up 21", {0.0f, 21.0f}, true},
        {"up 20", {0.0f, 20.0f}, false},
        {"down 40", {0.0f, -40.0f}, false},
        {"sideways 40", {40.0f, 5.0f}, false},
    };
    SetUpService();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Forced, because the notification of the previous case is still showing or fading when
        // the next one starts, and a normal request would be dropped.
        manager->Notify(c.name, 2.0f, NotificationIconType::Idle, true);
        Seconds(Fade + 0.2f);
        // For the first case the pointer goes to (11, 10.5) and then to (0, 21): the extra 11
        // sideways starts the drag, while the upward part stays at half the travel until the last
        // move.
        input.PushPointerDown(PopupCentre);
        Frame(0.1f);
        // Past the drag threshold first, then to the end point.
        input.PushPointerMove(PopupCentre + Vector2{c.travel.x * 0.5f + 11.0f, c.travel.y * 0.5f});
        Frame(0.1f);
        input.PushPointerMove(PopupCentre + c.travel);
        Frame(0.1f);
        // Read before the release, so a dismissal has to come from the drag itself.
        EXPECT_EQ(popup->IsNotifying(), !c.dismisses);
        input.PushPointerUp(PopupCentre + c.travel);
        Frame(0.1f);
    }
}

// The dismissal starts at 1 s and would end at 1.5 s; the new request comes in at 1.2 s and is
// checked at 1.9 s. The later check at 3.4 s is 2.2 s into the new notification, still inside its
// 0.5 + 2 s.
TEST_F(NotificationTest, AForcedNotificationDuringADismissalIsNotHiddenByTheOldDisappearance)
{
    SetUpService();
    manager->Notify("Old");
    Seconds(1.0f);
    popup->ForceQuit();
    Seconds(0.2f);
    manager->Notify("New", 2.0f, NotificationIconType::Idle, true);
    // Past the moment the dismissal's own animation would have ended.
    Seconds(Fade + 0.2f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(manager->IsNotifying());
    EXPECT_TRUE(popup->IsNotifying());
    EXPECT_EQ(popup->text->text, "New");
    Seconds(1.5f);
    EXPECT_TRUE(Shown()) << "the new notification keeps its full two seconds";
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
}

// The fade out is due at 0.5 + 1 = 1.5 s, so at 1.8 s the popup is partly transparent. Playing the
// reverse animation again from its start would lift alpha back to 1, which the comparison after
// the tap would catch.
TEST_F(NotificationTest, ATapWhileThePopupGoesAwayDoesNotRestartTheAnimation)
{
    SetUpService();
    manager->Notify("Going", 1.0f);
    Seconds(Fade + 1.0f + 0.3f);
    const float fading = Alpha();
    ASSERT_LT(fading, 1.0f);
    ASSERT_GT(fading, 0.0f);
    Tap(PopupCentre);
    EXPECT_LE(Alpha(), fading) << "no jump back to full alpha";
    Seconds(0.5f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
}

// The fade is destroyed before the service is set up, so no animation is there to wait for: the
// tap must hide the popup and free the manager without another frame of waiting.
TEST_F(NotificationTest, WithoutAnimationItemsADismissalHidesAtOnce)
{
    Destroy(*fade);
    Frame();
    SetUpService();
    manager->Notify("Bare");
    Frame();
    EXPECT_TRUE(Shown());
    Tap(PopupCentre);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsNotifying());
}

// ---------------------------------------------------------------------------------------------
// Faults

TEST_F(NotificationTest, RequestsThatCannotBeShownAreRefusedOrRepairedWithAWarning)
{
    SetUpService();
    manager->Notify("Forever negative", -1.0f);
    EXPECT_TRUE(log.Contains("is not a number of seconds", LogLevel::Warning));
    // Two fades and a little slack, with nothing for the display: a negative duration counts as 0
    // seconds. The NaN request below gets the same wait, since it too must not keep the popup up
    // for good.
    Seconds(Fade * 2 + 0.3f);
    EXPECT_FALSE(manager->IsNotifying()) << "shown for 0 seconds";
    manager->Notify("NaN", std::nanf(""));
    Seconds(Fade * 2 + 0.3f);
    EXPECT_FALSE(manager->IsNotifying());

    manager->notificationPopup = nullptr;
    // Drops the warning of the negative duration, so the one looked for next must come from the
    // request without a popup.
    log.Clear();
    manager->Notify("Nowhere");
    EXPECT_TRUE(log.Contains("no notification popup", LogLevel::Warning));
    EXPECT_FALSE(manager->IsNotifying());
}
