/*
 * Checks coins that fly from a place in the world to an icon on the interface. A feedback player's
 * Play reaches the icon layer, which starts its pooled icons one after another, and the tests then
 * step the runtime by hand and read the icons' screen positions. Time moves only through
 * StepFrame, so each expectation follows from the frames counted since Play. The later tests cover
 * reuse of the layer without allocation, a full pool, and the warnings for a missing target or
 * camera.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/effects/IconFlights.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace
{
float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A portrait screen seen by a camera looking down the z axis, a money display's icon at the top left
// of an interface, and a player with coins flying to it.
class IconFlightsTest : public testing::Test
{
protected:
    // Must stay the first member: the references below are initialised from it in order of
    // declaration.
    Runtime runtime;
    LogCapture log;
    Scene& scene = runtime.Scenes().CreateScene("Battle");
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    SceneObject& interface = scene.CreateObject("Interface");
    SceneObject& coin = interface.CreateChild("Coin");
    FeedbackPlayer* player = nullptr;

    void SetUp() override
    {
        runtime.Service<Input>().SetScreenSize(540, 960);
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        interface.AddComponent<Canvas>();
        RectTransform& rect = coin.AddComponent<RectTransform>();
        // Equal anchors pin the icon to one point, the top left corner; the offset then moves it
        // 90 right and 90 down.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.anchoredPosition = {90, -90};
        rect.sizeDelta = {80, 80};
        coin.AddComponent<Image>().spriteName = "coin";
        FeedbackEffect coins;
        coins.type = FeedbackEffect::Type::FlyIcons;
        coins.target = &coin;
        coins.sprite = "coin";
        // Three coins leaving 0.06 s apart, each in the air for 0.5 s: the last lands at 0.12 +
        // 0.5 = 0.62 s. The frame counts in the tests come from these numbers.
        coins.count = 3;
        coins.duration = 0.5f;
        player = &scene.CreateObject("Rewards").AddComponent<FeedbackPlayer>();
        player->effects = {coins};
        player->unscaledTime = true;
        runtime.StepFrame(0.02f);
    }
    IconFlights* Layer() { return IconFlights::InActiveScene(runtime); }
    // Finds a pooled icon by its name below the layer. The results are dereferenced unchecked, so
    // call it only once the layer and its icons exist.
    RectTransform& IconRect(int i)
    {
        return *Layer()->Owner().Find("Icon " + std::to_string(i))->GetComponent<RectTransform>();
    }
    Vector2 Target() const { return coin.GetComponent<RectTransform>()->ScreenPivot(); }
};
} // namespace

TEST_F(IconFlightsTest, CoinsTakeOffWhereTheCameraSeesThePlayPositionAndLandOnTheTarget)
{
    // Off the camera's axis, so a start at the middle of the screen would not pass for the
    // projected point.
    const Vector3 enemy{1.0f, 2.0f, 5.0f};
    const Vector3 seen = Camera::Main()->WorldToScreenPoint(enemy);
    EXPECT_NEAR(player->TotalDuration(), 0.5f + 2 * 0.06f, 1e-5f) << "until the last coin lands";
    ASSERT_TRUE(player->Play(enemy));
    IconFlights* layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Flying(), 3);
    EXPECT_EQ(layer->Owner().GetComponent<Canvas>()->sortingOrder, IconFlights::SortingOrder);

    runtime.StepFrame(0.02f);
    // The reference is kept past the landing: icons are switched off then, not destroyed.
    SceneObject& first = IconRect(0).Owner();
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_FALSE(IconRect(2).Owner().ActiveSelf()) << "the third waits its turn";
    EXPECT_LT(Distance(IconRect(0).ScreenPivot(), {seen.x, seen.y}), 5.0f) << "off the enemy";
    EXPECT_EQ(first.GetComponent<Image>()->spriteName, "coin");

    // Half way the coins fan out to both sides of the straight line.
    for (int i = 0; i < 11; ++i)
        runtime.StepFrame(0.02f);
    // Twelve frames in, 0.24 s: the first coin is near half of its flight, the second 0.06 s
    // behind it.
    const Vector2 middle = IconRect(0).ScreenPivot(), other = IconRect(1).ScreenPivot();
    EXPECT_GT(Distance(middle, other), 20.0f);
    const float halfWay = Distance(middle, Target());
    for (int i = 0; i < 11; ++i)
        runtime.StepFrame(0.02f);
    // 23 frames make 0.46 s of the 0.5.
    EXPECT_LT(Distance(IconRect(0).ScreenPivot(), Target()), halfWay / 4.0f) << "closing on the display";
    for (int i = 0; i < 3; ++i)
        runtime.StepFrame(0.02f);
    EXPECT_FALSE(first.ActiveSelf()) << "landed after its half second";
    for (int i = 0; i < 8; ++i)
        runtime.StepFrame(0.02f);
    // 34 frames make 0.68 s, past the last landing at 0.62.
    EXPECT_EQ(layer->Flying(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(IconFlightsTest, TheLayerIsMadeAtTheFirstLaunchAndThenFliesWithoutAllocating)
{
    const std::size_t roots = scene.Roots().size();
    ASSERT_TRUE(player->Play({0, 0, 5}));
    EXPECT_EQ(scene.Roots().size(), roots + 1) << "one layer object";
    for (int i = 0; i < 40; ++i)
        runtime.StepFrame(0.02f);
    // The first flight may allocate, and its 40 frames (0.8 s) let every coin land before the
    // count is taken. Each later round also starts with no coin in the air.
    const std::size_t before = Testing::AllocationCount();
    for (int round = 0; round < 3; ++round)
    {
        player->Play({0, 0, 5});
        for (int i = 0; i < 40; ++i)
            runtime.StepFrame(0.02f);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(scene.Roots().size(), roots + 1) << "the same layer every time";

    // More icons than the pool holds: as many as it has.
    IconFlight many;
    many.sprite = "coin";
    many.count = IconFlights::Capacity + 6;
    many.to = coin.GetComponent<RectTransform>();
    EXPECT_EQ(Layer()->Launch(many), IconFlights::Capacity);
    // No frame has passed since the launch above, so every icon is still in flight and none is
    // free.
    EXPECT_EQ(Layer()->Launch(many), 0);
}

TEST_F(IconFlightsTest, AFlightWithNowhereToGoOrNoWayToSeeItsStartWarns)
{
    // A reference into the player's own list, so each change below takes effect at the next Play.
    FeedbackEffect& coins = player->effects[0];
    coins.target = &cameraObject; // not an interface element
    player->Play({0, 0, 5});
    EXPECT_TRUE(log.Contains("effect 0 (FlyIcons) has no interface element to fly to", LogLevel::Warning));

    log.Clear();
    coins.target = &coin;
    cameraObject.SetActive(false);
    player->Play({0, 0, 5});
    EXPECT_TRUE(log.Contains("effect 0 (FlyIcons) has no main camera", LogLevel::Warning));
    EXPECT_EQ(IconFlights::InActiveScene(runtime)->Flying(), 0);

    // From an interface element no camera is needed.
    log.Clear();
    // The camera is still switched off here: the start is now read from the interface element, so
    // nothing has to be projected.
    coins.from = &coin;
    player->Play();
    EXPECT_EQ(Layer()->Flying(), 3);
    EXPECT_TRUE(log.Lines().empty());
}
