/*
 * Checks the fade, move, scale and rotate animation items and the groups that play them together,
 * by stepping frames of a chosen length and comparing the animated property with a worked value.
 * Items are built inactive, given their fields, then activated, because enabling may already start
 * them. All use a linear ease and keep their default duration, which the expected values put at
 * 0.5 s, so 0.1 s of running time is a fifth of the way. The tests also follow the returned tween
 * handles to see when a tween ends or is killed.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/animation/AnimationItemGroup.h"
#include "ui/animation/FadeAnimationItem.h"
#include "ui/animation/MoveAnimationItem.h"
#include "ui/animation/RotateAnimationItem.h"
#include "ui/animation/ScaleAnimationItem.h"

#include <cmath>
#include <vector>

using namespace Engine;
using namespace Loomwork::Modules::AnimationSystem;
using InterfaceTesting::InterfaceFixture;

namespace
{
// Adds builders for items to the interface fixture. Both switch playAtStart off unless asked, so
// that a test decides itself when a tween begins.
class AnimationItemTest : public InterfaceFixture
{
protected:
    // A fade item with a linear ease on its own canvas group, not yet active.
    FadeAnimationItem& Fade(float delaySeconds, bool playAtStart = false)
    {
        SceneObject& o = Element("Panel", 0, 0, 100, 100).Owner();
        fadeGroup = &o.AddComponent<CanvasGroup>();
        auto& item = o.AddComponent<FadeAnimationItem>();
        item.delay = delaySeconds;
        item.ease = Ease::Linear;
        item.playAtStart = playAtStart;
        Activate(o);
        return item;
    }
    // Puts the item on an inactive child of the target's object, so several items can share one
    // target. The caller must still activate the item, and may set further fields such as `delay`
    // before that.
    template <class Item>
    Item& OnTarget(RectTransform& rect, Vector3 from, Vector3 to, bool playAtStart = false)
    {
        auto& item = Inactive("Item", &rect.Owner()).AddComponent<Item>();
        item.target = &rect;
        item.from = from;
        item.to = to;
        item.ease = Ease::Linear;
        item.playAtStart = playAtStart;
        return item;
    }
    CanvasGroup* fadeGroup = nullptr;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// One item

TEST_F(AnimationItemTest, FadeJumpsToItsStartAtOnceWaitsOutTheDelayThenRuns)
{
    // With a delay of 0.3 s and a run of 0.5 s, alpha holds its start value up to index 3, moves
    // by 0.2 a frame from index 4, and arrives at index 8, which is 0.8 s. The last entry shows
    // that it then stays put.
    struct Case
    {
        const char* name;
        bool reverse;
        // alpha after 0, 1, 2, ... frames of 0.1 s
        std::vector<float> alphas;
    };
    const Case cases[] = {
        {"forwards", false, {0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}},
        {"backwards", true, {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FadeAnimationItem& item = Fade(0.3f);
        // A value that is neither end, so the reading at index 0 proves that the call itself moved
        // alpha to its start.
        fadeGroup->alpha = 0.5f;
        TweenHandle tween = c.reverse ? item.AnimateReverse() : item.Animate();
        EXPECT_TRUE(tween.IsActive()) << "the tween handed back is already running";
        for (std::size_t frame = 0; frame < c.alphas.size(); ++frame)
        {
            // Read before the frame is stepped, so index 0 is the state straight after the call.
            EXPECT_NEAR(fadeGroup->alpha, c.alphas[frame], 1e-4f) << "after frame " << frame;
            Frame(0.1f);
        }
        EXPECT_FALSE(tween.IsActive());
        // Removes this panel before the next case builds another of the same name; the frame lets
        // the destroy take effect.
        Destroy(item.Owner());
        Frame();
    }
}

TEST_F(AnimationItemTest, AnimateDuringAReverseKillsItAndStartsAgainFromFrom)
{
    FadeAnimationItem& item = Fade(0.0f);
    TweenHandle reverse = item.AnimateReverse();
    Frames(2, 0.1f);
    // Backwards from 1, two frames of 0.1 s take off 0.4.
    EXPECT_NEAR(fadeGroup->alpha, 0.6f, 1e-4f);

    TweenHandle forwards = item.Animate();
    EXPECT_FALSE(reverse.IsActive()) << "the reverse tween is killed";
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 0.0f)
        << "the new tween starts from `from`, not from where the reverse was";
    Frame(0.1f);
    EXPECT_NEAR(fadeGroup->alpha, 0.2f, 1e-4f);
    // One frame has already run, so these four complete the 0.5 s.
    Frames(4, 0.1f);
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 1.0f);
    EXPECT_FALSE(forwards.IsActive());
}

// Two frames bring alpha to 0.4. The five after the clear would be enough to finish the fade, so
// an unchanged 0.4 shows that the tween is gone and that clearing neither completes nor rewinds
// it.
TEST_F(AnimationItemTest, ClearAnimationLeavesThePropertyWhereTheTweenWas)
{
    FadeAnimationItem& item = Fade(0.0f);
    item.Animate();
    Frames(2, 0.1f);
    item.ClearAnimation();
    Frames(5, 0.1f);
    EXPECT_NEAR(fadeGroup->alpha, 0.4f, 1e-4f);
}

// Frames are still 0.1 s long but the clock's time scale is 0, so only tweens running on unscaled
// time can reach 0.6 after three of them.
TEST_F(AnimationItemTest, ItemsAndGroupsAnimateWhileTheTimeScaleIsZero)
{
    FadeAnimationItem& item = Fade(0.0f);
    RectTransform& box = Element("Box", 0, 0, 10, 10);
    Activate(box);
    auto& scale = OnTarget<ScaleAnimationItem>(box, Vector3::Zero(), Vector3::One());
    auto& group = box.Owner().AddComponent<AnimationItemGroup>();
    group.playAtStart = false;
    group.items = {&scale};
    // The scale item sits on a child of the box with its own active flag, so activating the box
    // earlier did not activate it.
    Activate(scale);
    Pause();

    item.Animate();
    group.Animate();
    Frames(3, 0.1f);
    EXPECT_NEAR(fadeGroup->alpha, 0.6f, 1e-4f);
    EXPECT_NEAR(box.GetTransform().LocalScale().x, 0.6f, 1e-4f);
}

TEST_F(AnimationItemTest, PlayAtStartAnimatesAtEveryEnable)
{
    FadeAnimationItem& item = Fade(0.0f, true);
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 0.0f) << "enabling jumped to `from`";
    // One second is twice the fade's length, so it has surely ended before the object is switched
    // off and on.
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 1.0f);
    item.Owner().SetActive(false);
    item.Owner().SetActive(true);
    EXPECT_FLOAT_EQ(fadeGroup->alpha, 0.0f) << "enabled again: played again";
}

// The group is looked up or added by the time the object is active, which is why both items are
// activated before their canvasGroup is read. An existing group is reused, not doubled.
TEST_F(AnimationItemTest, FadeTakesTheCanvasGroupOfItsObjectOrAddsOne)
{
    SceneObject& withGroup = Inactive("WithGroup");
    auto& own = withGroup.AddComponent<CanvasGroup>();
    auto& first = withGroup.AddComponent<FadeAnimationItem>();
    first.playAtStart = false;
    SceneObject& bare = Inactive("Bare");
    auto& second = bare.AddComponent<FadeAnimationItem>();
    second.playAtStart = false;
    Activate(withGroup);
    Activate(bare);

    EXPECT_EQ(first.canvasGroup.Get(), &own);
    ASSERT_NE(second.canvasGroup.Get(), nullptr);
    EXPECT_EQ(second.canvasGroup.Get(), bare.GetComponent<CanvasGroup>());
}

// The handle converts to false, so callers can test it before chaining anything onto it. The
// warning names both the kind of item and its object.
TEST_F(AnimationItemTest, AnItemWithoutTargetWarnsAndHandsBackNoTween)
{
    auto& item = Inactive("Lonely").AddComponent<MoveAnimationItem>();
    item.playAtStart = false;
    Activate(item);
    TweenHandle tween = item.Animate();
    EXPECT_FALSE(static_cast<bool>(tween));
    EXPECT_TRUE(log.Contains("MoveAnimationItem on 'Lonely' has no target", LogLevel::Warning));
}

// ---------------------------------------------------------------------------------------------
// Move, rotate and scale

TEST_F(AnimationItemTest, EachKindDrivesItsOwnPropertyFromFromToTo)
{
    RectTransform& box = Element("Box", 0, 0, 10, 10);
    Activate(box);
    box.anchoredPosition = {5, 5};
    Transform& t = box.GetTransform();

    // A move splits its vector: x and y go to the anchored position, z to the transform's local
    // position.
    auto& move = OnTarget<MoveAnimationItem>(box, {100, 200, 3}, {300, 400, 5});
    Activate(move);
    move.Animate();
    EXPECT_EQ(box.anchoredPosition, (Vector2{100, 200})) << "anchored x and y jump to `from`";
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 3.0f) << "so does the local z";
    Frames(2, 0.25f);
    EXPECT_EQ(box.anchoredPosition, (Vector2{300, 400}));
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 5.0f);

    auto& scale = OnTarget<ScaleAnimationItem>(box, {0, 0, 0}, {2, 4, 1});
    Activate(scale);
    scale.AnimateReverse();
    EXPECT_EQ(t.LocalScale(), (Vector3{2, 4, 1})) << "backwards starts at `to`";
    Frame(0.25f);
    // Halfway back from 4 to 0.
    EXPECT_NEAR(t.LocalScale().y, 2.0f, 1e-4f);
    Frame(0.25f);
    EXPECT_EQ(t.LocalScale(), Vector3::Zero());

    // 350 to 10 degrees about z: the short way passes 0, not 180.
    auto& rotate = OnTarget<RotateAnimationItem>(box, {0, 0, 350}, {0, 0, 10});
    Activate(rotate);
    rotate.Animate();
    Frame(0.25f);
    // Compares the angle between rotations instead of Euler values, since 0 and 360 degrees are
    // the same rotation.
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 0.0f, 0.05f);
    Frame(0.25f);
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Euler(0, 0, 10)), 0.0f, 0.05f);
}

// Items are tied together by their target, not by the property they drive: starting a scale stops
// a move on the same box, although the two would not write the same value.
TEST_F(AnimationItemTest, ItemsOnOneTargetKillEachOthersTweens)
{
    RectTransform& box = Element("Box", 0, 0, 10, 10);
    Activate(box);
    auto& move = OnTarget<MoveAnimationItem>(box, {0, 0, 0}, {100, 0, 0});
    auto& scale = OnTarget<ScaleAnimationItem>(box, {1, 1, 1}, {2, 2, 2});
    Activate(move);
    Activate(scale);

    TweenHandle moving = move.Animate();
    Frame(0.25f);
    // Half of the 0.5 s has passed, so x is halfway from 0 to 100.
    EXPECT_NEAR(box.anchoredPosition.x, 50.0f, 1e-3f);
    TweenHandle scaling = scale.Animate();
    EXPECT_FALSE(moving.IsActive()) << "the scale item cleared the target's move";
    Frames(2, 0.25f);
    EXPECT_NEAR(box.anchoredPosition.x, 50.0f, 1e-3f) << "left where the killed tween was";
    EXPECT_EQ(box.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    // Killing the tweens of the element's Transform reaches every kind of item.
    move.Animate();
    scale.Animate();
    // A count of 1 means just the scale tween was left to kill, even though both items were
    // started just before.
    EXPECT_EQ(Tweens::Kill(&box.GetTransform()), 1) << "the scale item had already killed the move";
    EXPECT_FALSE(scaling.IsActive());
}

// ---------------------------------------------------------------------------------------------
// Groups

TEST_F(AnimationItemTest, AGroupStartsItsItemsTogetherEachWithItsOwnDelay)
{
    RectTransform& a = Element("A", 0, 0, 10, 10);
    RectTransform& b = Element("B", 0, 0, 10, 10);
    Activate(a);
    Activate(b);
    auto& first = OnTarget<ScaleAnimationItem>(a, {0, 0, 0}, {1, 1, 1});
    auto& second = OnTarget<ScaleAnimationItem>(b, {0, 0, 0}, {1, 1, 1});
    second.delay = 0.5f;
    Activate(first);
    Activate(second);
    auto& group = Inactive("Group").AddComponent<AnimationItemGroup>();
    group.playAtStart = false;
    group.items = {&first, &second};
    Activate(group);

    TweenHandle forwards = group.Animate();
    EXPECT_EQ(a.GetTransform().LocalScale(), Vector3::Zero());
    EXPECT_EQ(b.GetTransform().LocalScale(), Vector3::Zero()) << "both jump to `from` at once";
    Frames(2, 0.25f);
    EXPECT_EQ(a.GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(b.GetTransform().LocalScale(), Vector3::Zero()) << "the second still waits out its delay";
    EXPECT_TRUE(forwards.IsActive()) << "the group lasts as long as its longest item";
    Frames(2, 0.25f);
    EXPECT_EQ(b.GetTransform().LocalScale(), Vector3::One());
    EXPECT_FALSE(forwards.IsActive());

    // Played backwards, the items start at `to`, and the first, having no delay, is back at zero
    // after 0.5 s.
    group.AnimateReverse();
    EXPECT_EQ(a.GetTransform().LocalScale(), Vector3::One());
    Frames(2, 0.25f);
    EXPECT_EQ(a.GetTransform().LocalScale(), Vector3::Zero());
}

// An empty group differs from an item without a target: its handle is valid, so a caller waiting
// for completion is still told. The callback is attached after Animate and must still be called in
// the next frame.
TEST_F(AnimationItemTest, AGroupWithoutItemsHandsBackASequenceThatEndsAtOnce)
{
    auto& group = Inactive("Group").AddComponent<AnimationItemGroup>();
    group.playAtStart = false;
    Activate(group);
    bool completed = false;
    TweenHandle empty = group.Animate();
    ASSERT_TRUE(static_cast<bool>(empty));
    empty.OnComplete([&completed] { completed = true; });
    Frame();
    EXPECT_TRUE(completed);
}

// Neither playAtStart is set here, so activating the box makes both the item and the group play by
// default. One active tween, not two, must remain.
TEST_F(AnimationItemTest, AnItemThatPlaysAtStartInsideAGroupThatDoesIsReplacedByTheSecond)
{
    RectTransform& box = Element("Box", 0, 0, 10, 10);
    auto& item = box.Owner().AddComponent<ScaleAnimationItem>();
    item.target = &box;
    item.to = {2, 2, 2};
    item.ease = Ease::Linear;
    auto& group = box.Owner().AddComponent<AnimationItemGroup>();
    group.items = {&item};
    Activate(box);

    EXPECT_EQ(tweens.ActiveCount(), 1u) << "the group's play killed the item's own tween";
    Frames(2, 0.25f);
    // Reaching `to` after 0.5 s shows that the surviving tween still drives the scale to its end,
    // and the count of 0 below that nothing lingers.
    EXPECT_EQ(box.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
