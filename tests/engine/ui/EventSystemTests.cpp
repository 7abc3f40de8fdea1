/*
 * Feeds pointer input to the UI and checks which element is hit and which handlers are called, in
 * what order. Down, MoveTo and Up queue input that takes effect when Frame runs, while Tap brings
 * its own frame. Recorders on the elements write entries such as "B.Down" to a shared journal, and
 * Take returns the entries since the last call and empties it. The tests go from plain hit order
 * through clicks, hovering and drags to handlers that change the scene, then to buttons and to the
 * memory cost of a gesture.
 */
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cstddef>

using namespace Engine;
using UiTesting::ClickOnly;
using UiTesting::Journal;
using UiTesting::PointerRecorder;
using UiTesting::UiFixture;

namespace
{
// Ignores the returned flag and relies on the pointer, which stays null when nothing is hit, so
// one comparison covers both outcomes.
SceneObject* HitAt(EventSystem& events, Vector2 p)
{
    SceneObject* hit = nullptr;
    events.TryRaycast(p, hit);
    return hit;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Hit order

TEST_F(UiFixture, TopmostElementIsHitFirst)
{
    SceneObject& a = Target(canvasObject, "A", 0, 0, 200, 200);
    // A covers 0 to 200 and B covers 100 to 300 on both axes: (150, 150) lies in both, (75, 75) in
    // A alone and (250, 250) in B alone.
    SceneObject& b = Target(canvasObject, "B", 100, 100, 200, 200);
    SceneObject& child = Target(a, "AChild", 0, 0, 50, 50);
    EventSystem& events = Events();

    EXPECT_EQ(HitAt(events, {150, 150}), &b) << "the later sibling is drawn over the earlier one";
    EXPECT_EQ(HitAt(events, {75, 75}), &a);
    EXPECT_EQ(HitAt(events, {25, 25}), &child) << "a child is drawn over its parent";
    EXPECT_EQ(HitAt(events, {250, 250}), &b);
    EXPECT_EQ(HitAt(events, {400, 400}), nullptr);

    a.SetSiblingIndex(1);
    EXPECT_EQ(HitAt(events, {150, 150}), &a) << "sibling order is hit order";
    b.SetActive(false);
    EXPECT_EQ(HitAt(events, {250, 250}), nullptr);
}

TEST_F(UiFixture, OnlyRaycastTargetsWhereEveryGroupBlocksRaycastsCanBeHit)
{
    SceneObject& back = Target(canvasObject, "Back", 0, 0, 400, 400);
    // Plain and Decor cover the back element completely and come after it, so either would hide it
    // if it were wrongly accepted as a target.
    RectTransform& plainRect = Element(canvasObject, "Plain", 0, 0, 400, 400);
    SceneObject& plain = plainRect.Owner();
    SceneObject& decor = Target(canvasObject, "Decor", 0, 0, 400, 400);
    decor.GetComponent<Image>()->raycastTarget = false;
    SceneObject& label = Element(canvasObject, "Label", 0, 0, 100, 100).Owner();
    label.AddComponent<Text>();
    SceneObject& buttonOnly = Element(canvasObject, "ButtonOnly", 300, 300, 100, 100).Owner();
    buttonOnly.AddComponent<Button>();
    EventSystem& events = Events();

    EXPECT_EQ(HitAt(events, {200, 200}), &back)
        << "plain rectangles and non-target images let the pointer through";
    EXPECT_EQ(HitAt(events, {50, 50}), &label) << "a text label is a raycast target by default";
    EXPECT_EQ(HitAt(events, {350, 350}), &buttonOnly) << "a button is hit without a graphic";

    label.GetComponent<Text>()->raycastTarget = false;
    EXPECT_EQ(HitAt(events, {50, 50}), &back);
    decor.GetComponent<Image>()->SetEnabled(false);
    // The flag is switched on again so that the disabled state alone keeps the image out of the
    // hit test.
    decor.GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(HitAt(events, {50, 50}), &back) << "a disabled image is no target";

    // A group that lets rays through hides its whole subtree, also deeper targets.
    SceneObject& panel = Element(plain, "Panel", 0, 0, 400, 400).Owner();
    SceneObject& deep = Target(panel, "Deep", 0, 0, 400, 400);
    EXPECT_EQ(HitAt(events, {200, 200}), &deep);
    auto& group = plain.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt(events, {200, 200}), &back);
    group.SetEnabled(false);
    EXPECT_EQ(HitAt(events, {200, 200}), &deep);
}

TEST_F(UiFixture, CanvasesAreHitInSortingOrderThenLaterEnabledFirst)
{
    SceneObject& mainTarget = Target(canvasObject, "Main", 0, 0, 100, 100);
    SceneObject& overlayObject = scene.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    SceneObject& overlayTarget = Target(overlayObject, "OverlayTarget", 0, 0, 100, 100);
    EventSystem& events = Events();

    EXPECT_EQ(HitAt(events, {50, 50}), &overlayTarget) << "equal orders: the canvas enabled later is on top";
    overlay.sortingOrder = -5;
    EXPECT_EQ(HitAt(events, {50, 50}), &mainTarget);
    overlay.SetEnabled(false);
    // Set while the canvas is disabled: a high order must not bring it back into the hit test, and
    // it takes effect once the canvas is enabled again.
    overlay.sortingOrder = 5;
    EXPECT_EQ(HitAt(events, {50, 50}), &mainTarget);
    overlay.SetEnabled(true);
    EXPECT_EQ(HitAt(events, {50, 50}), &overlayTarget);
}

TEST_F(UiFixture, HitTestUsesTheDrawnRectangle)
{
    input.SetScreenSize(540, 960); // half scale
    // At half scale the box covers (50, 50) to (150, 100) on the screen, so (60, 60) is inside and
    // (160, 60) is past its right edge.
    RectTransform& box = Element(canvasObject, "Box", 100, 100, 200, 100);
    box.Owner().AddComponent<Image>();
    EventSystem& events = Events();
    EXPECT_EQ(HitAt(events, {60, 60}), &box.Owner());
    EXPECT_EQ(HitAt(events, {160, 60}), nullptr);
    box.pivot = {0.5f, 0.5f};
    // With a centred pivot this position leaves the rectangle where it was. Doubling it about
    // (200, 150) gives (0, 50) to (400, 250), which the half scale turns into the range named
    // below.
    box.anchoredPosition = {200, 150};
    box.GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(HitAt(events, {10, 40}), &box.Owner())
        << "scaled about the pivot, it covers (0, 25)-(200, 125)";
}

TEST_F(UiFixture, PointerOverUiFollowsThePointerAndFingers)
{
    Target(canvasObject, "Button", 0, 0, 100, 100);
    Down({50, 50}, 3);
    Frame();
    EventSystem& events = Events();
    EXPECT_TRUE(events.IsPointerOverUI());
    EXPECT_TRUE(events.IsPointerOverUI(3));
    // A finger that never touched the screen must answer false, even while another one is over an
    // element.
    EXPECT_FALSE(events.IsPointerOverUI(4));
    MoveTo({500, 500}, 3);
    Frame();
    EXPECT_FALSE(events.IsPointerOverUI());
    EXPECT_FALSE(events.IsPointerOverUI(3));
}

TEST_F(UiFixture, PointerOverUiAnswersAfreshOnceTheFramesHitNoLongerHolds)
{
    SceneObject& a = Target(canvasObject, "A", 0, 0, 100, 100);
    EventSystem& events = Events();
    // The press's own handler moves its element away: the hit found before it ran is stale.
    a.GetComponent<PointerRecorder>()->onEvent = [&a](const std::string& event, const PointerEventData&)
    {
        if (event == "Down") a.GetComponent<RectTransform>()->anchoredPosition = {500, 500};
    };
    Down({50, 50});
    Frame();
    EXPECT_FALSE(events.IsPointerOverUI()) << "a handler ran after the frame's hit test";
    EXPECT_FALSE(events.IsPointerOverUI(0));
    Up({50, 50});
    Frame();

    // Asked twice in a frame, the second answer must still see the element go inactive or be destroyed.
    a.GetComponent<PointerRecorder>()->onEvent = nullptr;
    a.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    Down({50, 50}, 2);
    Frame();
    EXPECT_TRUE(events.IsPointerOverUI());
    // No frame runs between the two questions, so the kept hit must be checked again when it is
    // asked for, not merely reused.
    a.SetActive(false);
    EXPECT_FALSE(events.IsPointerOverUI()) << "the kept element went inactive";
    EXPECT_FALSE(events.IsPointerOverUI(2));
    a.SetActive(true);
    Frame();
    EXPECT_TRUE(events.IsPointerOverUI()) << "the next frame's pointer handling finds it again";
    Destroy(a);
    EXPECT_FALSE(events.IsPointerOverUI()) << "the kept element is being destroyed";

    // An element that appears under a resting pointer is seen once a frame's pointer handling met it
    // (enabled in the middle of a frame, it counts from the next one).
    Frame();
    EXPECT_FALSE(events.IsPointerOverUI());
    Target(canvasObject, "B", 0, 0, 100, 100);
    Frame();
    Frame();
    EXPECT_TRUE(events.IsPointerOverUI());
}

// ---------------------------------------------------------------------------------------------
// Press, click and hover sequences

TEST_F(UiFixture, TapSendsEnterDownUpClickExitInOneFrame)
{
    SceneObject& button = Target(canvasObject, "B", 0, 0, 100, 100);
    Tap({50, 50});
    // Without hovering enabled a finger counts as over the element only while it touches, so Enter
    // comes just before Down and Exit follows the release.
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));
    const PointerEventData& d = button.GetComponent<PointerRecorder>()->last;
    EXPECT_EQ(d.position, (Vector2{50, 50}));
}

TEST_F(UiFixture, PressAndReleaseOverFramesReportPositionsAndDeltas)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 100, 100);
    auto& rec = *b.GetComponent<PointerRecorder>();
    Down({10, 10});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down"}));
    EXPECT_EQ(Events().PressedObject(), &b);
    Frame();
    EXPECT_TRUE(Take().empty()) << "a still pointer sends nothing";
    MoveTo({15, 12});
    Frame();
    EXPECT_TRUE(Take().empty()) << "a small move without a drag handler beyond it is no event";
    // The distance from the press at (10, 10) is about 8.9 px, below the 10 px at which a drag
    // would begin and take the click away.
    Up({18, 14});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Up", "B.Click", "B.Exit"}));
    EXPECT_EQ(rec.last.pressPosition, (Vector2{18, 14})) << "exit comes after the press has ended";
    EXPECT_EQ(rec.last.position, (Vector2{18, 14}));
    EXPECT_EQ(Events().PressedObject(), nullptr);
}

TEST_F(UiFixture, ClickNeedsDownAndUpOnTheSameElement)
{
    // Targets made with false show no drag entries even though the finger travels 200 px, so the
    // journal holds just hover, press and release.
    Target(canvasObject, "A", 0, 0, 100, 100, false);
    Target(canvasObject, "B", 200, 0, 100, 100, false);
    Down({50, 50});
    Frame();
    MoveTo({250, 50});
    Frame();
    Up({250, 50});
    Frame();
    // Up goes to where the press was made; hovering follows the finger.
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up", "B.Exit"}));

    // The whole path is queued in one frame, and the events must be handled one after another.
    // Where the finger is at release decides the click, not where it has been in between.
    Down({250, 50});
    MoveTo({50, 50});
    MoveTo({250, 50});
    Up({250, 50});
    Frame();
    const Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "B.Click"), 1) << "leaving and coming back still clicks";
}

TEST_F(UiFixture, HandlersAreFoundOnTheHitElementOrItsNearestParent)
{
    SceneObject& card = Target(canvasObject, "Card", 0, 0, 300, 300);
    // The label has a graphic but no handlers: events bubble to the card.
    SceneObject& label = Element(card, "Label", 0, 0, 100, 100).Owner();
    label.AddComponent<Text>();
    // The badge handles clicks only: its other events go to the card, its click stays with it.
    SceneObject& badge = Element(card, "Badge", 200, 200, 100, 100).Owner();
    badge.AddComponent<Image>();
    badge.AddComponent<ClickOnly>(journal);

    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"Card.Enter", "Card.Down", "Card.Up", "Card.Click", "Card.Exit"}));
    Tap({250, 250});
    // The click handler is looked up apart from the press handler: Card received Down and Up, and
    // still the click belongs to Badge, the element that was hit.
    EXPECT_EQ(Take(), (Journal{"Card.Enter", "Card.Down", "Card.Up", "Badge.Click", "Card.Exit"}));
}

TEST_F(UiFixture, EveryHandlerOnTheChosenObjectIsCalledInAttachmentOrder)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 100, 100);
    b.AddComponent<ClickOnly>(journal);
    auto& disabled = b.AddComponent<ClickOnly>(journal);
    // Three components handle clicks here. The recorder and the first ClickOnly account for the
    // two B.Click entries; the disabled one must add none.
    disabled.SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Click", "B.Exit"}));
}

TEST_F(UiFixture, HoverMovesThroughTheChainOfParents)
{
    SceneObject& panel = Target(canvasObject, "Panel", 0, 0, 500, 500, false);
    Target(panel, "Left", 0, 0, 100, 100, false);
    Target(panel, "Right", 200, 0, 100, 100, false);
    Target(canvasObject, "Other", 600, 0, 100, 100, false);
    Down({50, 50});
    Frame();
    // Enter runs from the hit element up to its parents, and the exits below follow the same
    // order.
    EXPECT_EQ(Take(), (Journal{"Left.Enter", "Panel.Enter", "Left.Down"}));
    MoveTo({250, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"Left.Exit", "Right.Enter"}))
        << "the shared parent is neither left nor entered";
    MoveTo({650, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"Right.Exit", "Panel.Exit", "Other.Enter"}));
    Up({650, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"Left.Up", "Other.Exit"}));
}

TEST_F(UiFixture, MouseHoverFollowsThePointerWithoutAPress)
{
    Target(canvasObject, "B", 0, 0, 100, 100);
    // Turns the touch behaviour into that of a mouse: the pointer may enter elements with no
    // button held and stays over them after a release.
    Events().pointerHovers = true;
    MoveTo({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Enter"}));
    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"B.Down", "B.Up", "B.Click"})) << "a mouse keeps hovering after the release";
    MoveTo({300, 300});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Exit"}));
}

TEST_F(UiFixture, InterfaceMovingUnderAStillPointerChangesTheHover)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 100, 100);
    Down({50, 50});
    Frame();
    Take();
    // The element moves while the pointer stays, so hovering has to be worked out again even in a
    // frame without input.
    b.GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Exit"}));
    Up({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Up"})) << "no click: the release was not over the element";
}

TEST_F(UiFixture, OtherFingersAreIgnoredWhileOneIsPressed)
{
    Target(canvasObject, "A", 0, 0, 100, 100);
    Target(canvasObject, "B", 200, 0, 100, 100);
    Down({50, 50}, 0);
    Down({250, 50}, 1);
    // Finger 1 presses and releases while finger 0 is down. Its whole sequence must be dropped and
    // not saved for later.
    Up({250, 50}, 1);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A.Enter", "A.Down"}));
    Up({50, 50}, 0);
    Down({250, 50}, 1);
    Frame();
    EXPECT_EQ(Take(), (Journal{"A.Up", "A.Click", "A.Exit", "B.Enter", "B.Down"}))
        << "once the first finger is up, the next press is followed";
}

TEST_F(UiFixture, CancelledPressEndsWithoutAClick)
{
    Target(canvasObject, "B", 0, 0, 100, 100);
    Down({50, 50});
    Frame();
    Take();
    input.Enqueue(InputEvent::CancelAll());
    Frame();
    // Up is still sent, so a handler that began something on Down can end it. The click is left
    // out although the pointer was over the element.
    EXPECT_EQ(Take(), (Journal{"B.Up", "B.Exit"}));
}

TEST_F(UiFixture, PressOutsideTheInterfaceNeverReachesIt)
{
    Target(canvasObject, "B", 0, 0, 100, 100);
    Down({500, 500});
    // Press and move share a frame, yet the press stays tied to where it was made, so B gets
    // neither Down nor, later, Up or Click.
    MoveTo({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Enter"})) << "the finger hovers, but the press was not made on the element";
    Up({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Exit"}));
}

// ---------------------------------------------------------------------------------------------
// Drags

TEST_F(UiFixture, DragBeginsBeyondTheThresholdAndCancelsTheClick)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 300, 300);
    auto& rec = *b.GetComponent<PointerRecorder>();
    Down({100, 100});
    Frame();
    Take();
    MoveTo({110, 100}); // exactly 10 px: not yet a drag
    Frame();
    EXPECT_TRUE(Take().empty());
    MoveTo({110.5f, 100});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.BeginDrag", "B.Drag"}));
    EXPECT_TRUE(rec.last.dragging);
    EXPECT_EQ(rec.last.pressPosition, (Vector2{100, 100}));
    EXPECT_EQ(rec.last.position, (Vector2{110.5f, 100}));
    // The delta counts from the last pointer position, not from the press: 110.5 - 110 = 0.5. The
    // next move gives 150 - 110.5 = 39.5 and 140 - 100 = 40.
    EXPECT_EQ(rec.last.delta, (Vector2{0.5f, 0}));
    EXPECT_EQ(rec.last.dragTarget, &b);
    MoveTo({150, 140});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Drag"}));
    EXPECT_EQ(rec.last.delta, (Vector2{39.5f, 40}));
    Frame();
    EXPECT_TRUE(Take().empty()) << "no drag event without movement";
    Up({150, 140});
    Frame();
    // Released over the same element, but with no Click, as the drag has cancelled it. Up comes
    // before EndDrag.
    EXPECT_EQ(Take(), (Journal{"B.Up", "B.EndDrag", "B.Exit"}));
    EXPECT_TRUE(Events().IsPressed() == false && Events().IsDragging() == false);
}

TEST_F(UiFixture, DragGoesToTheNearestDragHandlerAboveAClickableChild)
{
    // A strip that drags, holding a button that clicks: the classic paged list.
    SceneObject& strip = Target(canvasObject, "Strip", 0, 0, 1000, 300);
    SceneObject& slot = Element(strip, "Slot", 0, 0, 100, 100).Owner();
    slot.AddComponent<Image>();
    slot.AddComponent<ClickOnly>(journal);

    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"Strip.Enter", "Strip.Down", "Strip.Up", "Slot.Click", "Strip.Exit"}));

    Down({50, 50});
    // A move of 40 px on the slot. The slot handles no drags, so the drag goes to the strip, and
    // the slot's click is lost all the same.
    MoveTo({90, 50});
    Up({90, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"Strip.Enter", "Strip.Down", "Strip.BeginDrag", "Strip.Drag", "Strip.Up",
                               "Strip.EndDrag", "Strip.Exit"}));
}

TEST_F(UiFixture, WithoutADragHandlerAFarMoveStillClicks)
{
    SceneObject& b = Element(canvasObject, "B", 0, 0, 300, 300).Owner();
    b.AddComponent<Image>();
    b.AddComponent<ClickOnly>(journal);
    Down({10, 10});
    // Far beyond the drag threshold on both axes, but no object up the chain handles drags, so no
    // drag starts that could cancel the click.
    MoveTo({200, 200});
    Up({200, 200});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Click"}));
}

TEST_F(UiFixture, ReleaseAtANewPositionIsAMoveFirst)
{
    Target(canvasObject, "B", 0, 0, 300, 300);
    Down({10, 10});
    // No move is queued. The release lies 90 px from the press, and that distance must start and
    // deliver the drag before Up is sent.
    Up({100, 10});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down", "B.BeginDrag", "B.Drag", "B.Up", "B.EndDrag", "B.Exit"}));
}

// ---------------------------------------------------------------------------------------------
// Changes made by handlers

TEST_F(UiFixture, HandlersMayDestroyOrDeactivateTheirElement)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 100, 100);
    auto& rec = *b.GetComponent<PointerRecorder>();
    rec.onEvent = [&b](const std::string& event, const PointerEventData&)
    {
        if (event == "Down") Destroy(b);
    };
    Down({50, 50});
    Up({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down"})) << "a destroyed element receives nothing more";
    // Lets the destroyed element be freed, so the next tap shows that nothing of it is left to
    // hit.
    Frame();
    Tap({50, 50});
    EXPECT_TRUE(Take().empty());

    SceneObject& c = Target(canvasObject, "C", 0, 0, 100, 100);
    c.GetComponent<PointerRecorder>()->onEvent = [&c](const std::string& event, const PointerEventData&)
    {
        // Switched off in the first handler of the tap: the object still exists, but the remaining
        // events of the same frame must pass it by.
        if (event == "Enter") c.SetActive(false);
    };
    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"C.Enter"}));
}

TEST_F(UiFixture, HandlerCreatingElementsDuringAnEventIsSafe)
{
    SceneObject& b = Target(canvasObject, "B", 0, 0, 100, 100);
    b.GetComponent<PointerRecorder>()->onEvent = [this, &b](const std::string& event, const PointerEventData&)
    {
        // Just the click on B builds elements. The second tap lands on a new child, whose own
        // recorder takes the click, so nothing is created again.
        if (event != "Click") return;
        for (int i = 0; i < 40; ++i)
            Target(b, "New" + std::to_string(i), 0, 0, 100, 100);
        // Adds a click handler while the click is being delivered. The new component must not be
        // called for this same event, hence the single B.Click below.
        b.AddComponent<ClickOnly>(journal);
    };
    Tap({50, 50});
    EXPECT_EQ(Take(), (Journal{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));
    Tap({50, 50});
    EXPECT_EQ(Take().front(), "New39.Enter") << "the newest child is on top";
}

// ---------------------------------------------------------------------------------------------
// Buttons through the event system

TEST_F(UiFixture, ButtonClickCallsListenersOnlyWhenInteractable)
{
    SceneObject& object = Element(canvasObject, "Start", 0, 0, 200, 100).Owner();
    auto& image = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    auto& group = canvasObject.AddComponent<CanvasGroup>();
    int clicks = 0;
    const auto id = button.OnClick.Subscribe([&clicks] { ++clicks; });

    struct Case
    {
        bool own, group;
        int clicks;
    };
    // The four combinations of the button's own flag and the group's; a click counts solely when
    // both are true.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "own " << c.own << ", group " << c.group);
        clicks = 0;
        button.interactable = c.own;
        group.interactable = c.group;
        Tap({100, 50});
        EXPECT_EQ(clicks, c.clicks);
        // The tint is compared after a further frame, so that it shows the resting state and not
        // that of the tap.
        Frame();
        EXPECT_EQ(image.Tint(), c.own && c.group ? button.normalColor : button.disabledColor);
    }
    button.interactable = true;
    group.interactable = true;
    // Both flags are on again, so a missing click can come only from the removed listener.
    button.OnClick.Unsubscribe(id);
    Tap({100, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, ButtonTintFollowsItsState)
{
    SceneObject& object = Element(canvasObject, "B", 0, 0, 200, 100).Owner();
    auto& image = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    // Read before any frame has run: the button must tint its image as soon as it is attached.
    EXPECT_EQ(image.Tint(), button.normalColor);
    Down({10, 10});
    Frame();
    EXPECT_EQ(image.Tint(), button.pressedColor);
    MoveTo({500, 500});
    Frame();
    EXPECT_EQ(image.Tint(), button.pressedColor) << "still pressed, though no longer over it";
    // Hovering is needed for the next step, since otherwise the pointer would count as gone after
    // the release and no highlight could appear.
    Events().pointerHovers = true;
    Up({500, 500});
    MoveTo({10, 10});
    Frame();
    EXPECT_EQ(image.Tint(), button.highlightedColor);
    button.colorTransition = false;
    Frame();
    EXPECT_EQ(image.Tint(), Color::White());
    button.SetEnabled(false);
    EXPECT_EQ(image.Tint(), Color::White());
}

// ---------------------------------------------------------------------------------------------
// Cost

TEST_F(UiFixture, WarmPointerHandlingAllocatesNothing)
{
    // No recorders here: their journal would allocate.
    SceneObject& panel = Element(canvasObject, "Panel", 0, 0, 1000, 1000).Owner();
    panel.AddComponent<Image>();
    for (int i = 0; i < 20; ++i)
    {
        // The rows are 40 px high and stacked, so row i covers y from 40 * i to 40 * i + 40. Their
        // names allocate, which is why they are built before counting starts.
        SceneObject& row =
            Element(panel, "Row" + std::to_string(i), 0, static_cast<float>(i) * 40, 1000, 40).Owner();
        row.AddComponent<Image>();
        row.AddComponent<Button>();
    }
    auto gesture = [this]
    {
        Down({100, 100});
        Frame();
        for (int i = 0; i < 5; ++i)
        {
            // The first step repeats the press position; each later one goes 40 px down into the
            // next row, from row 2 at y = 100 to row 6 at y = 260. The measured gesture therefore
            // includes hover changes and not just a resting pointer.
            MoveTo({100.0f + 30.0f * static_cast<float>(i), 100.0f + 40.0f * static_cast<float>(i)});
            Frame();
        }
        Up({250, 300});
        Frame();
        Tap({500, 500});
    };
    gesture(); // warms the chains and the input queues
    // Taken after the first gesture and compared as a difference, so allocations made by the setup
    // and the warm-up do not count.
    const std::size_t before = Testing::AllocationCount();
    gesture();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}
