/*
 * Tests the touch overlay: a graphic that follows the finger and a set of marks that take turns
 * showing presses. The fixture's Overlay() builds an inactive component that a test can configure
 * before activating it. Press() and Release() queue an input event and run one frame, so each
 * already includes one step of following and fading. Expected values come from the share of the
 * way covered per frame and from how long the marks' tweens take.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/overlay/CreativePointer.h"

#include <vector>

using namespace Engine;
using InterfaceTesting::InterfaceFixture;
using Loomwork::Modules::CreativeSystem::CreativePointer;

namespace
{
// A pointer graphic (20 x 20, pivot centre, starting at (0, 0)) and three marks on the canvas.
class CreativePointerTest : public InterfaceFixture
{
protected:
    CreativePointer& Overlay(int markCount = 3)
    {
        // An offset of minus half the size puts the centre pivot at (0, 0), so later positions are
        // plain shares of the target.
        RectTransform& graphic = Element("Pointer", -10, -10, 20, 20);
        graphic.Owner().SetActive(true);
        group = &graphic.Owner().AddComponent<CanvasGroup>();
        group->alpha = 0.0f;
        pointerRect = &graphic;
        for (int i = 0; i < markCount; ++i)
        {
            RectTransform& m = Element("Mark" + std::to_string(i), 0, 0, 30, 30);
            marks.push_back(&m.Owner().AddComponent<Image>());
        }
        SceneObject& o = Inactive("Overlay");
        auto& overlay = o.AddComponent<CreativePointer>();
        overlay.pointer = group;
        // Takes in every mark collected so far, so a test that calls this again must clear `marks`
        // first, or destroyed marks would be handed to the new overlay.
        for (Image* m : marks)
            overlay.clicks.emplace_back(m);
        return overlay;
    }
    void Press(Vector2 p)
    {
        input.PushPointerDown(p);
        Frame();
    }
    void Release(Vector2 p)
    {
        input.PushPointerUp(p);
        Frame();
    }

    CanvasGroup* group = nullptr;
    RectTransform* pointerRect = nullptr;
    std::vector<Image*> marks;
};
} // namespace

TEST_F(CreativePointerTest, PressesUseTheMarksInTurn)
{
    CreativePointer& overlay = Overlay();
    Activate(overlay);
    std::vector<int> used;
    for (int press = 0; press < 5; ++press)
    {
        // Each press has its own x, from 100 to 500, so a mark is recognised by where it sits and
        // marks from earlier presses do not match.
        const Vector2 at{100.0f + 100.0f * static_cast<float>(press), 500};
        Press(at);
        for (int i = 0; i < 3; ++i)
            if (marks[static_cast<std::size_t>(i)]->Owner().GetComponent<RectTransform>()->ScreenPivot() ==
                at)
                used.push_back(i);
        Release(at);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1}));
    // Five presses on three marks: the index wraps after the third and ends at 5 % 3 = 2.
    EXPECT_EQ(overlay.ClickIndex(), 2);
}

TEST_F(CreativePointerTest, AMarkSpringsUpAndFadesToItsColour)
{
    struct Case
    {
        const char* name;
        Color fadeOutColor;
        float endAlpha;
    };
    const Case cases[] = {{"opaque white stays fully visible", Color::White(), 1.0f},
                          {"transparent vanishes", Color{1, 1, 1, 0}, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreativePointer& overlay = Overlay(1);
        overlay.fadeOutColor = c.fadeOutColor;
        // The mark starts hidden and half transparent. Neither matches what is checked below, so
        // the results show the overlay's own work.
        marks[0]->Owner().SetActive(false);
        marks[0]->color = Color{0, 0, 0, 0.5f};
        Activate(overlay);
        Press({300, 300});
        Image& mark = *marks[0];
        EXPECT_TRUE(mark.Owner().ActiveSelf()) << "the mark is shown";
        // These 0.6 s cover the 0.5 s colour change. The scale only has to have passed 1 by then,
        // and to be 5 after 1.1 s.
        Frames(6, 0.1f);
        EXPECT_GT(mark.GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(mark.color.a, c.endAlpha) << "the colour is done after 0.5 s";
        Frames(5, 0.1f);
        EXPECT_FLOAT_EQ(mark.GetTransform().LocalScale().x, 5.0f);
        EXPECT_FLOAT_EQ(mark.color.a, c.endAlpha);
        EXPECT_TRUE(mark.Owner().ActiveSelf()) << "marks are never hidden by the component";
        Release({300, 300});
        Destroy(overlay.Owner());
        for (Image* m : marks)
            Destroy(m->Owner());
        Destroy(group->Owner());
        marks.clear();
        Frame();
    }
}

TEST_F(CreativePointerTest, AReusedMarkStartsAgainFromNothing)
{
    CreativePointer& overlay = Overlay(1);
    Activate(overlay);
    Press({300, 300});
    Frames(3, 0.1f);
    Release({300, 300});
    Press({600, 300});
    EXPECT_LT(marks[0]->GetTransform().LocalScale().x, 0.5f) << "the old growth was killed; a new one began";
    EXPECT_EQ(marks[0]->Owner().GetComponent<RectTransform>()->ScreenPivot(), (Vector2{600, 300}));
}

TEST_F(CreativePointerTest, ThePointerClosesAFixedShareOfTheWayEachFrame)
{
    // With the 0.02 s physics step and the default rates of 20: 0.4 of what remains, at any frame time.
    for (float frameSeconds : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        SCOPED_TRACE(frameSeconds);
        CreativePointer& overlay = Overlay(0);
        Activate(overlay);
        Press({1000, 500}); // the pointer jumps there; held from now on
        // Each frame covers 0.02 * 20 = 0.4 and leaves 0.6 of the rest: 1 - 0.6 = 0.4, 1 - 0.36 =
        // 0.64, 1 - 0.216 = 0.784. Press() ran the first step, so the loop starts at 1.
        const std::vector<float> expected{0.4f, 0.64f, 0.784f};
        EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
        EXPECT_NEAR(pointerRect->ScreenPivot().x, 400.0f, 1e-2f);
        EXPECT_NEAR(pointerRect->ScreenPivot().y, 200.0f, 1e-2f);
        for (std::size_t i = 1; i < expected.size(); ++i)
        {
            Frame(frameSeconds);
            EXPECT_NEAR(group->alpha, expected[i], 1e-4f);
            EXPECT_NEAR(pointerRect->ScreenPivot().x, 1000.0f * expected[i], 1e-2f);
        }
        Release({1000, 500});
        EXPECT_NEAR(group->alpha, 0.784f * 0.6f, 1e-4f) << "released: fading out";
        Destroy(overlay.Owner());
        Destroy(group->Owner());
        Frame();
    }
}

TEST_F(CreativePointerTest, AxisAndOffsetMapThePointersPosition)
{
    CreativePointer& overlay = Overlay(0);
    overlay.axis = {0.5f, -1.0f};
    overlay.offset = {100.0f, 2000.0f};
    // 0.02 * 1000 is far above 1, so the pointer covers the whole way and no more. x is 400 * 0.5
    // + 100 = 300 and y is 300 * -1 + 2000 = 1700.
    overlay.moveSpeed = 1000.0f; // follows at once
    Activate(overlay);
    Press({400, 300});
    EXPECT_NEAR(pointerRect->ScreenPivot().x, 300.0f, 1e-2f);
    EXPECT_NEAR(pointerRect->ScreenPivot().y, 1700.0f, 1e-2f);
}

TEST_F(CreativePointerTest, WithoutShowOnlyWhenHoldTheAlphaIsLeftAsAuthored)
{
    CreativePointer& overlay = Overlay(0);
    overlay.showOnlyWhenHold = false;
    // A value that is neither 0 nor 1, so fading in on the press or out on the release would show.
    group->alpha = 0.7f;
    Activate(overlay);
    Press({100, 100});
    Frames(5);
    Release({100, 100});
    Frames(5);
    EXPECT_FLOAT_EQ(group->alpha, 0.7f);
}

TEST_F(CreativePointerTest, EverythingGoesOnWhileTheGameIsPaused)
{
    CreativePointer& overlay = Overlay(1);
    Activate(overlay);
    Pause();
    Press({500, 500});
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    EXPECT_NEAR(pointerRect->ScreenPivot().x, 200.0f, 1e-2f);
    Frames(12, 0.1f);
    EXPECT_FLOAT_EQ(marks[0]->GetTransform().LocalScale().x, 5.0f);
}

TEST_F(CreativePointerTest, DisablingKillsTheMarksTweens)
{
    CreativePointer& overlay = Overlay(1);
    Activate(overlay);
    Press({500, 500});
    Frames(2, 0.1f);
    // Taken about 0.2 s in, with the 0.5 s colour change unfinished; the further second below
    // could alter the values if a tween survived.
    const float scale = marks[0]->GetTransform().LocalScale().x;
    const Color color = marks[0]->color;
    overlay.SetEnabled(false);
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(marks[0]->GetTransform().LocalScale().x, scale);
    EXPECT_EQ(marks[0]->color, color);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
