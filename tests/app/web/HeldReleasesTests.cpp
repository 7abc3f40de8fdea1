#include "app/web/HeldReleases.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Key;
using Kestrune::App::HeldReleases;

// The page's events between two game frames, then the frames as the page runs them.
class HeldReleasesTest : public ::testing::Test
{
protected:
    void SetUp() override { input.SetScreenSize(540, 960); }
    // One game frame: the Input takes its queue, then the page is told the frame has stepped.
    void Frame()
    {
        input.BeginFrame();
        releases.FrameStepped(input);
    }

    Engine::Input input;
    HeldReleases releases;
};

TEST_F(HeldReleasesTest, AKeyPressedAndReleasedBetweenTwoFramesIsHeldForOneFrame)
{
    // Left Shift with W, all four events before the next frame (a page drawing a few frames a second).
    releases.KeyDown(Key::LeftShift, input);
    releases.KeyDown(Key::W, input);
    releases.KeyUp(Key::W, input);
    releases.KeyUp(Key::LeftShift, input);
    Frame();
    EXPECT_TRUE(input.IsKeyHeld(Key::LeftShift));
    EXPECT_TRUE(input.WasKeyPressed(Key::W));
    EXPECT_TRUE(input.IsKeyHeld(Key::W));
    Frame();
    EXPECT_TRUE(input.WasKeyReleased(Key::W));
    EXPECT_FALSE(input.IsKeyHeld(Key::LeftShift));
    EXPECT_FALSE(input.IsKeyHeld(Key::W));
}

TEST_F(HeldReleasesTest, AReleaseAfterAFrameHasSeenThePressGoesAtOnce)
{
    releases.KeyDown(Key::Escape, input);
    Frame();
    EXPECT_TRUE(input.WasKeyPressed(Key::Escape));
    releases.KeyUp(Key::Escape, input);
    input.BeginFrame();
    EXPECT_TRUE(input.WasKeyReleased(Key::Escape));
}

TEST_F(HeldReleasesTest, AQuickTapIsDownForOneFrameWhereItWentDownThenUpWhereItLifted)
{
    releases.FingerDown({100.0f, 200.0f}, input);
    releases.FingerMove({120.0f, 200.0f}, input);
    releases.FingerUp({130.0f, 200.0f}, input);
    // A move after the lift (a mouse moving on) is not a drag of the lifted finger.
    releases.FingerMove({400.0f, 400.0f}, input);
    Frame();
    EXPECT_TRUE(input.WasPrimaryPressed());
    EXPECT_TRUE(input.IsPrimaryHeld());
    EXPECT_EQ(input.PrimaryPressPosition().x, 100.0f);
    EXPECT_EQ(input.PointerPosition().x, 120.0f);
    Frame();
    EXPECT_TRUE(input.WasPrimaryReleased());
    EXPECT_FALSE(input.IsPrimaryHeld());
    EXPECT_EQ(input.PointerPosition().x, 130.0f);
}

TEST_F(HeldReleasesTest, ANewPressReleasesTheHeldOneFirst)
{
    releases.FingerDown({100.0f, 200.0f}, input);
    releases.FingerUp({100.0f, 200.0f}, input);
    releases.FingerDown({300.0f, 500.0f}, input);
    releases.KeyDown(Key::S, input);
    releases.KeyUp(Key::S, input);
    releases.KeyDown(Key::S, input);
    Frame();
    // Both second presses are what the frame ends with: down, at their own place.
    EXPECT_TRUE(input.IsPrimaryHeld());
    EXPECT_EQ(input.PrimaryPressPosition().x, 300.0f);
    EXPECT_TRUE(input.IsKeyHeld(Key::S));
}
} // namespace
