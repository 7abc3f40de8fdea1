/*
 * Checks how an image takes its size from the table of sprite sizes held by the runtime. A size is
 * first registered under a name, the image refers to it by that name, and SetNativeSize resizes
 * the element's rect, returning false when it can't.
 */
#include "engine/log/Log.h"
#include "engine/ui/SpriteSizes.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using namespace Engine;
using UiTesting::UiFixture;

TEST_F(UiFixture, SetNativeSizeTakesTheSpriteSizeKeepingTheAnchors)
{
    SpriteSizes& sprites = runtime.Service<SpriteSizes>();
    ASSERT_TRUE(sprites.Set("coin", {48, 64}));
    RectTransform& parent = Element(canvasObject, "Parent", 0, 0, 200, 200);
    RectTransform& rect = Element(parent.Owner(), "Icon", 0, 0, 10, 10);
    // The anchors now span half of the 200 wide parent, which adds 100 to the width, so reaching
    // 48 needs a sizeDelta.x of 48 - 100 = -52.
    rect.anchorMax = {0.5f, 0};
    auto& image = rect.Owner().AddComponent<Image>();
    image.spriteName = "coin";
    EXPECT_TRUE(image.SetNativeSize());
    EXPECT_EQ(rect.Size(), (Vector2{48, 64}));
    EXPECT_EQ(rect.anchorMax, (Vector2{0.5f, 0}));
}

TEST_F(UiFixture, SetNativeSizeRefusesUnknownSpritesAndBadSizes)
{
    LogCapture log;
    SpriteSizes& sprites = runtime.Service<SpriteSizes>();
    EXPECT_FALSE(sprites.Set("bad", {0, 10}));
    EXPECT_FALSE(sprites.Set("bad", {NAN, 10}));
    EXPECT_FALSE(sprites.Set("bad", {INFINITY, 10}));
    RectTransform& rect = Element(canvasObject, "Icon", 0, 0, 10, 10);
    auto& image = rect.Owner().AddComponent<Image>();
    // The three refused calls stored nothing, so this name still has no size.
    image.spriteName = "bad";
    EXPECT_FALSE(image.SetNativeSize());
    EXPECT_EQ(rect.sizeDelta, (Vector2{10, 10}));
    EXPECT_TRUE(log.Contains("no size is known for sprite 'bad'", LogLevel::Warning));

    SceneObject& loose = canvasObject.CreateChild("NoRect");
    EXPECT_FALSE(loose.AddComponent<Image>().SetNativeSize());
    EXPECT_TRUE(log.Contains("has no RectTransform", LogLevel::Warning));
}
