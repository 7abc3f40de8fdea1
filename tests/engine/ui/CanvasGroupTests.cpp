/*
 * Checks how nested canvas groups combine into one alpha, one interaction flag and one raycast
 * flag, and that the queries, the hit test and the draw list agree on them. A table describes
 * groups for three nested objects, and the fixture replaces the groups on those objects before
 * each row is measured. Two further tests cover buttons, which add a flag of their own, and the
 * order, rectangles and colours of the draw list.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <optional>

using namespace Engine;
using UiTesting::UiFixture;

namespace
{
// Groups on the three levels of a chain Outer / Middle / Leaf; empty: no group on that level.
struct GroupSetting
{
    // The table fills these fields by position, so their order matters: GroupSetting{1, false}
    // sets alpha and interactable and leaves the other two true.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool enabled = true;
};

struct ChainCase
{
    const char* name;
    // In the table {} leaves a level without a group, while GroupSetting{} puts a group with
    // default values there.
    std::optional<GroupSetting> outer, middle, leaf;
    float alpha;
    bool interactable;
    bool raycasts;
};

// Expected alpha is the product over the enabled groups, as in 0.5 * 0.5 * 0.8 = 0.2. The row with
// 2 and -1 must end at 0, not at -2.
const ChainCase chainCases[] = {
    {"no groups", {}, {}, {}, 1.0f, true, true},
    {"alphas multiply up the chain", GroupSetting{0.5f}, GroupSetting{0.5f}, GroupSetting{0.8f}, 0.2f, true,
     true},
    {"a group on the element itself counts", {}, {}, GroupSetting{0.25f, false, true}, 0.25f, false, true},
    {"one non-interactable ancestor is enough",
     GroupSetting{1, false},
     GroupSetting{},
     {},
     1.0f,
     false,
     true},
    {"one non-blocking ancestor is enough",
     {},
     GroupSetting{1, true, false},
     GroupSetting{},
     1.0f,
     true,
     false},
    {"a disabled group is ignored", GroupSetting{0.0f, false, false, false}, {}, {}, 1.0f, true, true},
    {"alpha is clamped when multiplied", GroupSetting{2.0f}, GroupSetting{-1.0f}, {}, 0.0f, true, true},
    {"NaN alpha counts as transparent", GroupSetting{NAN}, {}, {}, 0.0f, true, true},
    {"a lower group cannot re-allow what an upper one forbids", GroupSetting{1, false, false},
     GroupSetting{1, true, true}, GroupSetting{1, true, true}, 1.0f, false, false},
};

class CanvasGroupTest : public UiFixture
{
protected:
    SceneObject& outer = Element(canvasObject, "Outer", 0, 0, 500, 500).Owner();
    SceneObject& middle = Element(outer, "Middle", 0, 0, 500, 500).Owner();
    SceneObject& leaf = Target(middle, "Leaf", 100, 100, 100, 100);

    // Replaces the group on one level. A destroyed group is freed only when the frame ends, yet it
    // must stop counting at once, since the test queries the values before the next Frame.
    void Apply(SceneObject& o, const std::optional<GroupSetting>& s)
    {
        if (CanvasGroup* g = o.GetComponent<CanvasGroup>()) Destroy(*g);
        if (!s) return;
        auto& g = o.AddComponent<CanvasGroup>();
        g.alpha = s->alpha;
        g.interactable = s->interactable;
        g.blocksRaycasts = s->blocksRaycasts;
        g.SetEnabled(s->enabled);
    }
};
} // namespace

TEST_F(CanvasGroupTest, EffectiveValuesCombineEveryGroupAbove)
{
    for (const ChainCase& c : chainCases)
    {
        SCOPED_TRACE(c.name);
        Apply(outer, c.outer);
        Apply(middle, c.middle);
        Apply(leaf, c.leaf);
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf), c.alpha, 1e-5f);
        EXPECT_EQ(CanvasGroup::AllowsInteraction(leaf), c.interactable);
        EXPECT_EQ(CanvasGroup::AllowsRaycasts(leaf), c.raycasts);
        // What the pointer and the drawer see agrees with the queries.
        SceneObject* hit = nullptr;
        EXPECT_EQ(Events().TryRaycast({150, 150}, hit), c.raycasts);
        UiDrawList draw;
        draw.Build(Events());
        // Stops the test before the first item is indexed. One item is expected even at alpha 0,
        // so a transparent element stays in the list.
        ASSERT_EQ(draw.Items().size(), 1u);
        EXPECT_NEAR(draw.Items()[0].color.a, c.alpha, 1e-5f);
        EXPECT_NEAR(leaf.GetComponent<Image>()->DrawColor().a, c.alpha, 1e-5f);
        Frame(); // frees the groups destroyed for the next case
    }
}

TEST_F(CanvasGroupTest, ButtonIsInteractableOnlyWhenItsFlagAndEveryGroupAllowIt)
{
    auto& button = leaf.AddComponent<Button>();
    EXPECT_TRUE(button.IsInteractable());
    Apply(outer, GroupSetting{1, false});
    EXPECT_FALSE(button.IsInteractable());
    // Changed without running a frame: the button must read the group's present flag and not a
    // stored result.
    outer.GetComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(button.IsInteractable());
    button.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
}

TEST_F(UiFixture, DrawListIsInDrawingOrderWithFinalRectanglesAndColours)
{
    SceneObject& back = Element(canvasObject, "Back", 0, 0, 200, 200).Owner();
    auto& backImage = back.AddComponent<Image>();
    backImage.spriteName = "panel";
    backImage.color = {1, 0, 0, 0.5f};
    back.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& label = Element(back, "Label", 10, 10, 50, 20).Owner();
    label.AddComponent<Text>().text = "Hi";
    SceneObject& front = Element(canvasObject, "Front", 50, 50, 10, 10).Owner();
    front.AddComponent<Image>();
    SceneObject& hidden = Element(canvasObject, "Hidden", 0, 0, 10, 10).Owner();
    hidden.AddComponent<Image>();
    hidden.SetActive(false);

    // A second canvas with a lower sorting order paints first although it was enabled later.
    SceneObject& lowObject = scene.CreateObject("Low");
    lowObject.AddComponent<Canvas>().sortingOrder = -1;
    lowObject.AddComponent<Image>();

    UiDrawList draw;
    draw.Build(Events());
    ASSERT_EQ(draw.Items().size(), 4u);
    // An item carries an image or a text. The pointers are checked first because the lines below
    // dereference them.
    ASSERT_TRUE(draw.Items()[0].image && draw.Items()[1].image && draw.Items()[2].text &&
                draw.Items()[3].image);
    EXPECT_EQ(&draw.Items()[0].image->Owner(), &lowObject);
    EXPECT_EQ(&draw.Items()[1].image->Owner(), &back);
    EXPECT_EQ(&draw.Items()[2].text->Owner(), &label);
    EXPECT_EQ(&draw.Items()[3].image->Owner(), &front);
    // The image's own alpha of 0.5 times the group's 0.5 gives 0.25; the label below has no
    // transparency of its own and shows the group's 0.5.
    EXPECT_EQ(draw.Items()[1].color, (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(draw.Items()[1].image->spriteName, "panel");
    EXPECT_NEAR(draw.Items()[2].color.a, 0.5f, 1e-6f);
    EXPECT_EQ(draw.Items()[2].rect, (UiRect{10, 10, 50, 20}));
    EXPECT_EQ(draw.Items()[0].rect, (UiRect{0, 0, 1080, 1920}));
}
