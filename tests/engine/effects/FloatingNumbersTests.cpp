/*
 * Tests the numbers that pop up in a scene, rise, fade and go back to a pool. FloatingNumbers
 * takes a template, keeps one pool for it in the active scene, and Spawn returns a FloatingNumber
 * that writes its text and colour into a WorldText on its object or a child. From then on
 * StepFrame drives the number until its duration is over and its object is inactive again. The
 * tests also cover pauses, full pools, bad templates, a change of scene and memory use.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/effects/FloatingNumber.h"
#include "engine/effects/FloatingNumbers.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WorldText.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
const Color Yellow{1.0f, 0.9f, 0.0f, 1.0f};

bool Near(const Vector3& a, const Vector3& b)
{
    return Vector3::Distance(a, b) < 1e-4f;
}

class FloatingNumbersTest : public testing::Test
{
protected:
    // Must stay the first member: assets, numbers and scene are all taken from it while the
    // fixture is built.
    Runtime runtime;
    LogCapture log;
    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    FloatingNumbers& numbers = runtime.Service<FloatingNumbers>();
    Scene& scene = runtime.Scenes().CreateScene("Battle");
    Template damage;

    // The template's values set the sums below: it lives 1 s, or ten frames of 0.1 s, rises by 2
    // and starts to fade at half time.
    void SetUp() override
    {
        assets.SetFileText("templates/DamagePopup.json", R"({"root": {"name": "DamagePopup", "components": [
            {"type": "FloatingNumber", "fields": {"prefix": "-", "color": [1, 0.2, 0.2, 1], "duration": 1,
                                                  "riseDistance": 2, "fadeStart": 0.5}}],
            "children": [{"name": "Label", "components": [{"type": "WorldText", "fields": {"fontSize": 48}}]}]}})");
        ASSERT_TRUE(assets.LoadTemplate("templates/DamagePopup.json", damage));
    }
    void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
            runtime.StepFrame(dt);
    }
    // Gives nullptr for an object that belongs to no pool, so a test can check both the pool and
    // the membership.
    static ObjectPool* PoolOf(const FloatingNumber& n)
    {
        ObjectPool* pool = nullptr;
        return ObjectPool::TryGetPool(n.Owner(), pool) ? pool : nullptr;
    }
};
} // namespace

TEST_F(FloatingNumbersTest, ShowsTheNumberWithTheTemplatesTextsOrTheGivenOnesAtThePosition)
{
    // No texts are given, so the template's prefix "-" and its colour are used.
    FloatingNumber* hit = numbers.Spawn(damage, 12.0f, {1.0f, 0.0f, 4.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Text(), "-12");
    EXPECT_TRUE(Near(hit->Owner().GetTransform().Position(), {1.0f, 0.0f, 4.0f}));
    EXPECT_EQ(hit->CurrentColor(), (Color{1.0f, 0.2f, 0.2f, 1.0f}));
    EXPECT_TRUE(hit->Owner().ActiveInHierarchy());
    EXPECT_TRUE(PoolOf(*hit));

    FloatingNumber* reward = numbers.Spawn(damage, 5.0f, {0.0f, 1.0f, 0.0f}, "+", " gold", Yellow);
    ASSERT_TRUE(reward);
    EXPECT_NE(reward, hit);
    EXPECT_EQ(reward->Text(), "+5 gold");
    EXPECT_EQ(reward->CurrentColor(), Yellow);
    EXPECT_EQ(reward->prefix, "-") << "the texts given are for this showing only";
    EXPECT_EQ(numbers.PoolCount(), 1u) << "one pool per template";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FloatingNumbersTest, WritesItsTextAndFadingColourIntoTheTemplatesWorldText)
{
    // The empty prefix is a given text too: it replaces the template's "-" and does not fall back
    // to it.
    FloatingNumber* n = numbers.Spawn(damage, 7.0f, {}, "", " hp", Yellow);
    ASSERT_TRUE(n);
    WorldText* label = n->Owner().Find("Label")->GetComponent<WorldText>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "7 hp");
    EXPECT_EQ(label->fontSize, 48) << "the label's own look is the template's";
    EXPECT_EQ(label->color, Yellow);
    // After 0.8 s the fade that began at 0.5 has run 0.3 of its 0.5, which leaves an alpha of 1 -
    // 0.6 = 0.4.
    Frames(8);
    EXPECT_NEAR(label->color.a, 0.4f, 1e-4f);
    Frames(2);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);

    assets.SetFileText("templates/Mute.json",
                       R"({"root": {"name": "Mute", "components": [{"type": "FloatingNumber"}]}})");
    Template mute;
    ASSERT_TRUE(assets.LoadTemplate("templates/Mute.json", mute));
    // A number with nowhere to write is still spawned and keeps its text; the lack of a label is a
    // warning, not a failure.
    FloatingNumber* unseen = numbers.Spawn(mute, 1.0f, {});
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->Text(), "1");
    EXPECT_TRUE(log.Contains("FloatingNumber on 'Mute': it has no WorldText to show the number in",
                             LogLevel::Warning));
}

TEST(FloatingNumber, FormatsTheNumberRoundedToItsDecimals)
{
    Runtime runtime;
    FloatingNumber& n =
        runtime.Scenes().CreateScene("Text").CreateObject("Number").AddComponent<FloatingNumber>();
    // Longer than the limit, so the last row expects the text to be cut to MaximumTextLength,
    // which also drops the "!" after the number.
    const std::string longText(100, 'x');
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero
    // loses its minus sign, so -0.4 gives 0. Decimals are held to a range: 9 gives six digits and
    // -2 counts as none. NaN and infinity come out as words, with the prefix still in front.
    const struct
    {
        float value;
        int decimals;
        std::string before, after;
        std::string expected;
    } cases[] = {
        {5.0f, 0, "+", "", "+5"},
        {2.5f, 0, "", "", "3"},
        {-2.5f, 0, "", "", "-3"},
        {-0.4f, 0, "", "", "0"},
        {1.25f, 1, "", "", "1.3"},
        {7.0f, 2, "", " hp", "7.00 hp"},
        {1.0f / 3.0f, 9, "", "", "0.333333"},
        {-3.0f, -2, "", "", "-3"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "", "", "nan"},
        {std::numeric_limits<float>::infinity(), 0, "+", "", "+inf"},
        {8.0f, 0, longText, "!", longText.substr(0, FloatingNumber::MaximumTextLength)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // One component serves all rows, so decimals must be set before Show, which builds the
        // text.
        n.decimals = c.decimals;
        n.Show(c.value, {}, c.before, c.after, Color::White());
        EXPECT_EQ(n.Text(), c.expected);
    }
}

TEST_F(FloatingNumbersTest, RisesAndFadesOverItsDurationThenGoesBackToItsPool)
{
    const Vector3 start{2.0f, 1.0f, 0.0f};
    FloatingNumber* n = numbers.Spawn(damage, 3.0f, start);
    ASSERT_TRUE(n);
    ObjectPool* pool = PoolOf(*n);
    ASSERT_TRUE(pool);
    // Remembered so the end of the test can show that the second Spawn took a returned copy and
    // did not make a new one.
    const std::size_t copies = pool->CountAll();
    // Five frames are half of the 1 s duration, and three quarters of the rise of 2 is the 1.5
    // expected below.
    Frames(5);
    // Eased out: at half time it has risen three quarters of the way.
    EXPECT_TRUE(Near(n->Owner().GetTransform().Position(), start + Vector3{0.0f, 1.5f, 0.0f}));
    EXPECT_FLOAT_EQ(n->CurrentColor().a, 1.0f) << "fading starts at half time";
    Frames(3);
    EXPECT_NEAR(n->CurrentColor().a, 0.4f, 1e-4f);
    EXPECT_TRUE(n->IsShowing());
    // The tenth frame ends the number. Its object is switched off and counted as returned, but
    // stays at the top of its rise; the position is reset by the next Spawn.
    Frames(2);
    EXPECT_FALSE(n->IsShowing());
    EXPECT_FALSE(n->Owner().ActiveSelf());
    EXPECT_EQ(pool->CountSpawned(), 0u);
    EXPECT_TRUE(Near(n->Owner().GetTransform().Position(), start + Vector3{0.0f, 2.0f, 0.0f}));

    FloatingNumber* again = numbers.Spawn(damage, 4.0f, start);
    EXPECT_EQ(again, n) << "the copy is reused";
    EXPECT_EQ(again->Text(), "-4");
    EXPECT_TRUE(Near(again->Owner().GetTransform().Position(), start)) << "reset to the new start";
    EXPECT_FLOAT_EQ(again->CurrentColor().a, 1.0f);
    EXPECT_EQ(pool->CountAll(), copies);
}

TEST_F(FloatingNumbersTest, ScaledNumbersWaitDuringAPauseAndUnscaledOnesMoveOn)
{
    assets.SetFileText("templates/Menu.json", R"({"root": {"name": "Menu", "components": [
        {"type": "FloatingNumber", "fields": {"unscaledTime": true, "duration": 0.5}}, {"type": "WorldText"}]}})");
    Template menu;
    ASSERT_TRUE(assets.LoadTemplate("templates/Menu.json", menu));
    FloatingNumber* scaled = numbers.Spawn(damage, 1.0f, {});
    FloatingNumber* unscaled = numbers.Spawn(menu, 1.0f, {});
    ASSERT_TRUE(scaled && unscaled);
    // The clock is stopped before the first frame, so the scaled number must stay at exactly 0.
    // Six frames give the unscaled one 0.6 s, more than its 0.5 s duration.
    runtime.Clock().SetTimeScale(0.0f);
    Frames(6);
    EXPECT_TRUE(scaled->IsShowing());
    EXPECT_FLOAT_EQ(scaled->Progress(), 0.0f);
    EXPECT_FALSE(unscaled->IsShowing());
    // Two templates, so two pools.
    EXPECT_EQ(numbers.PoolCount(), 2u);
}

TEST_F(FloatingNumbersTest, MoreNumbersAtOnceThanTheCapacityGrowThePoolWithAWarning)
{
    // Set before the first Spawn, which makes the pool for this template. The third number finds
    // both objects in use, and the pool grows instead of refusing it.
    numbers.SetCapacity(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(numbers.Spawn(damage, static_cast<float>(i), {}));
    EXPECT_TRUE(log.Contains("all 2 objects are in use; it grew to 3 (capacity 2)", LogLevel::Warning));
}

TEST_F(FloatingNumbersTest, BadTemplatesAndAMissingSceneAreReportedAndShowNothing)
{
    Template unset;
    EXPECT_EQ(numbers.Spawn(unset, 1.0f, {}), nullptr);
    EXPECT_TRUE(log.Contains("FloatingNumbers: no template is set", LogLevel::Error));

    // The FloatingNumber sits on the child here, and only one on the root counts.
    assets.SetFileText("templates/Plain.json", R"({"root": {"name": "Plain", "children": [
        {"name": "Label", "components": [{"type": "FloatingNumber"}]}]}})");
    Template plain;
    ASSERT_TRUE(assets.LoadTemplate("templates/Plain.json", plain));
    EXPECT_EQ(numbers.Spawn(plain, 1.0f, {}), nullptr);
    EXPECT_TRUE(log.Contains("the template 'Plain' has no FloatingNumber on its root", LogLevel::Warning));
    EXPECT_FALSE(numbers.Prewarm(plain));
    // Neither the failed Spawn nor the failed Prewarm may leave a pool behind.
    EXPECT_EQ(numbers.PoolCount(), 0u);

    // A second Runtime without a scene. The prototype handed over is a good one, so the missing
    // scene is what makes Spawn fail.
    Runtime empty;
    FloatingNumbers& lonely = empty.Service<FloatingNumbers>();
    EXPECT_EQ(lonely.Spawn(*damage.Prototype(), 1.0f, {}, "", "", Color::White()), nullptr);
    EXPECT_TRUE(
        log.Contains("FloatingNumbers: there is no active scene to show numbers in", LogLevel::Error));
}

TEST_F(FloatingNumbersTest, PoolsGoWithTheirSceneAndAreMadeAgainInTheNextOne)
{
    ASSERT_TRUE(numbers.Prewarm(damage));
    // Prewarm has already made the object that holds the pools, though no number has been shown
    // yet.
    ASSERT_TRUE(scene.Find("Floating numbers"));
    // Loading in Single mode replaces the Battle scene and the pool in it, so the rest of the test
    // uses next and no longer touches scene.
    Scene& next =
        runtime.Scenes().AddScene(std::make_unique<Scene>("Next", -1, false), LoadSceneMode::Single);
    runtime.StepFrame();
    EXPECT_EQ(numbers.PoolCount(), 0u);
    // The same template works again: Spawn makes a new pool in the scene that is now active.
    FloatingNumber* n = numbers.Spawn(damage, 2.0f, {});
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Owner().GetScene(), &next);
    EXPECT_TRUE(next.Find("Floating numbers"));
    EXPECT_EQ(numbers.PoolCount(), 1u);
}

TEST_F(FloatingNumbersTest, WarmFramesOfNumbersAllocateNothing)
{
    // Eight numbers a frame, each living 1 s (ten frames) and going back by itself.
    constexpr int PerFrame = 8;
    // Ten frames of life at eight a frame means about 80 numbers at once; room for 96 leaves a
    // margin, so the pool need not grow.
    numbers.SetCapacity(12 * PerFrame);
    ASSERT_TRUE(numbers.Prewarm(damage));
    int shown = 0;
    auto frame = [&]
    {
        // The comparison with nullptr adds 1 to shown for each number that was really spawned. The
        // value is taken from shown too, so the text changes from one number to the next.
        for (int i = 0; i < PerFrame; ++i)
            shown += numbers.Spawn(damage, static_cast<float>(shown) * 1.5f, {0.0f, 0.0f, 1.0f}, "+",
                                   " experience points", Yellow) != nullptr;
        runtime.StepFrame(0.1f);
    };
    // Twelve frames are longer than a number lives, so returned copies are already being reused
    // before the counting starts.
    for (int i = 0; i < 12; ++i)
        frame();
    // Read after the warm-up, so first-time allocations are left out and only the next ten frames
    // count.
    const std::size_t before = Testing::AllocationCount();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    // 12 warm-up frames and 10 counted ones. Without this check a Spawn that failed every time
    // could pass as free of allocations.
    EXPECT_EQ(shown, 22 * PerFrame);
    EXPECT_TRUE(log.Lines().empty()) << "the pool never had to grow";
}
