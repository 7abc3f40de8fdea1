/*
 * Checks that masks limit both what is drawn and what the pointer can hit. The drawing tests build
 * a draw list from the fixture's event system and read the clip rect recorded for an element,
 * while the last test taps through the fixture and compares the journal of events.
 */
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTesting::Journal;
using UiTesting::UiFixture;

namespace
{
class RectMaskTest : public UiFixture
{
protected:
    UiDrawList list;

    // Rebuilds the list on every call, so changes to the scene since the last one are seen. The
    // result refers into that list: use it before calling again, as a rebuild may invalidate it.
    const UiDrawList::Item& Drawn(const SceneObject& object)
    {
        list.Build(Events());
        for (const UiDrawList::Item& item : list.Items())
            if (item.image && &item.image->Owner() == &object) return item;
        ADD_FAILURE() << object.Name() << " is not drawn";
        // ADD_FAILURE does not leave the function, so a reference still has to be returned; being
        // static, the object outlives the call.
        static const UiDrawList::Item none;
        return none;
    }
};

TEST_F(RectMaskTest, ElementsBelowAMaskAreClippedToItAndNestedMasksIntersect)
{
    SceneObject& outer = Element(canvasObject, "Outer", 100, 100, 400, 300).Owner();
    outer.AddComponent<RectMask>();
    SceneObject& inner = Element(outer, "Inner", 200, -50, 400, 200).Owner();
    RectMask& innerMask = inner.AddComponent<RectMask>();
    SceneObject& deep = Target(inner, "Deep", 0, 0, 50, 50);
    SceneObject& beside = Target(canvasObject, "Beside", 0, 0, 50, 50);
    // An element is found in the draw list through its image, so the mask's own element needs one
    // to be checked.
    outer.AddComponent<Image>();

    EXPECT_TRUE(Drawn(outer).clipped) << "a mask clips its own element too";
    EXPECT_EQ(Drawn(outer).clip, (UiRect{100, 100, 400, 300}));
    EXPECT_FALSE(Drawn(beside).clipped);
    // Inner spans x 300..700 and y 50..250 on screen; with the outer mask that leaves 300..500 x 100..250.
    EXPECT_TRUE(Drawn(deep).clipped);
    EXPECT_EQ(Drawn(deep).clip, (UiRect{300, 100, 200, 150}));

    innerMask.SetEnabled(false);
    EXPECT_EQ(Drawn(deep).clip, (UiRect{100, 100, 400, 300})) << "a disabled mask clips nothing";
}

TEST_F(RectMaskTest, MasksThatDoNotOverlapLeaveAnEmptyClip)
{
    SceneObject& a = Element(canvasObject, "A", 0, 0, 100, 100).Owner();
    a.AddComponent<RectMask>();
    SceneObject& b = Element(a, "B", 300, 0, 100, 100).Owner();
    b.AddComponent<RectMask>();
    SceneObject& leaf = Target(b, "Leaf", 0, 0, 100, 100);
    const UiDrawList::Item& item = Drawn(leaf);
    EXPECT_TRUE(item.clipped);
    // A spans x 0 to 100 and B 300 to 400, so plain subtraction would give a width of 100 - 300 =
    // -200. A zero area requires the overlap to be clamped, and the item still counts as clipped,
    // which keeps an empty clip distinct from no clip.
    EXPECT_EQ(item.clip.width * item.clip.height, 0.0f);
}

TEST_F(RectMaskTest, ThePointerCannotHitWhatAMaskHides)
{
    // A page wider than its viewport: its right half lies outside the mask, over a button behind.
    Target(canvasObject, "Behind", 300, 0, 300, 300);
    SceneObject& viewport = Element(canvasObject, "Viewport", 0, 0, 300, 300).Owner();
    viewport.AddComponent<RectMask>();
    Target(viewport, "Page", 0, 0, 600, 300);

    Tap({150, 150});
    // Inside the page's own rect, 0 to 600, but beyond the mask's edge at 300, so the tap passes
    // through to the button behind.
    Tap({450, 150});
    EXPECT_EQ(Take(), (Journal{"Page.Enter", "Page.Down", "Page.Up", "Page.Click", "Page.Exit",
                               "Behind.Enter", "Behind.Down", "Behind.Up", "Behind.Click", "Behind.Exit"}));
}
} // namespace
