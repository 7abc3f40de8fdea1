/*
 * Checks that interface tweens cover the expected share of their path and stop when killed or when
 * their target is destroyed. The tests start a tween, step the runtime by fixed frame times and
 * read the property back. Where a midway value is checked the easing is set to linear, so half the
 * duration gives half the distance.
 */
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTesting::UiFixture;

TEST_F(UiFixture, FadeRunsOnRealTimeWhileTheGameIsPaused)
{
    auto& group = canvasObject.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    // With game time scaled to 0, the fade can only advance because it is set to unscaled time:
    // 0.25 s of 0.5 s gives alpha 0.5.
    runtime.Clock().SetTimeScale(0.0f);
    UiTweens::Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear).SetUnscaled(true);
    runtime.StepFrame(0.25f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    runtime.StepFrame(0.25f);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-5f);
}

TEST_F(UiFixture, InterfaceTweensDriveTheirPropertyAndDieByTarget)
{
    RectTransform& rect = Element(canvasObject, "Box", 0, 0, 100, 100);
    auto& image = rect.Owner().AddComponent<Image>();
    rect.GetTransform().SetLocalPosition({0, 0, 5});

    UiTweens::SizeTo(rect, {300, 50}, 0.5f).SetEase(Ease::Linear);
    UiTweens::AnchorPos3DTo(rect, {100, 200, 0}, 0.5f).SetEase(Ease::Linear);
    UiTweens::ColorTo(image, Color{0, 0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    runtime.StepFrame(0.25f);
    EXPECT_NEAR(rect.sizeDelta.x, 200, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta.y, 75, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, 100, 1e-3f);
    // Depth is read from the transform, not from the anchored position: it goes from 5 to 0, so
    // halfway is 2.5.
    EXPECT_NEAR(rect.GetTransform().LocalPosition().z, 2.5f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);

    // Killing by the rectangle stops its size and position tweens where they are; the colour goes on.
    EXPECT_EQ(Tweens::Kill(&rect), 2);
    runtime.StepFrame(0.25f);
    EXPECT_NEAR(rect.sizeDelta.x, 200, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.x, 50, 1e-3f);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-5f);
}

TEST_F(UiFixture, AxisTweenLeavesTheOtherAxis)
{
    RectTransform& rect = Element(canvasObject, "Handle", 0, 30, 10, 10);
    UiTweens::AnchorPosXTo(rect, 40.0f, 0.2f).SetFrom(-40.0f).SetEase(Ease::Linear);
    EXPECT_NEAR(rect.anchoredPosition.x, -40, 1e-4f) << "a from-value applies at once";
    runtime.StepFrame(0.1f);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, 30, 1e-5f);
}

TEST_F(UiFixture, TweenOfADestroyedElementEndsSilently)
{
    RectTransform& rect = Element(canvasObject, "Box", 0, 0, 100, 100);
    const TweenHandle handle = UiTweens::SizeTo(rect, {300, 50}, 1.0f);
    Destroy(rect.Owner());
    // The two frames cover 0.2 s of a 1 s tween, so an inactive handle means the destruction ended
    // it, not the clock.
    runtime.StepFrame(0.1f);
    runtime.StepFrame(0.1f);
    EXPECT_FALSE(handle.IsActive());
}
