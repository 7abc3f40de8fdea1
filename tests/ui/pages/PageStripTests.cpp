/*
 * Checks PageStrip's static arithmetic with plain numbers, without a scene, input or running
 * frames. Page positions come first, because they then serve as the starting points and targets of
 * the release, drag and glide checks, so a wrong position shows up in several tests. SmoothDamp
 * keeps its state in the velocity the caller passes in, so a glide is made by feeding position and
 * velocity back into it once per frame.
 */
#include "engine/math/Vector2.h"
#include "ui/pages/PageStrip.h"

#include <gtest/gtest.h>
#include <vector>

using Engine::Vector2;
using Loomwork::UI::PageStrip;

namespace
{
constexpr float Width = 700.0f;
float X(int page)
{
    return PageStrip::XPosOfPage(Width, page);
}
} // namespace

TEST(PageStrip, PagePositionsStepByOneWidthFromMinusHalfAWidth)
{
    EXPECT_FLOAT_EQ(X(1), -350.0f);
    EXPECT_FLOAT_EQ(X(2), -1050.0f);
    EXPECT_FLOAT_EQ(X(3), -1750.0f);
    // A second width shows that the half page offset and the step both scale with it: -360 - 720 =
    // -1080.
    EXPECT_FLOAT_EQ(PageStrip::XPosOfPage(720.0f, 2), -1080.0f);
}

TEST(PageStrip, ReleaseGoesToTheNearestPageWithHalvesToTheEvenNeighbour)
{
    struct Case
    {
        const char* name;
        int fromPage;
        // Pointer travel since the press; negative travel leads to later pages.
        float dx;
        int pages;
        int expected;
    };
    // The expected pages follow from (x + dx) / -700 + 0.5, rounded with ties to even and then
    // held within 1 to pages. From page 1 with dx -1050, x is -1400 and the value 2.5 goes to page
    // 2; with dx -1051 it is just over 2.5 and goes to page 3.
    const Case cases[] = {
        {"no travel stays", 1, 0.0f, 3, 1},
        {"no travel stays on page 2", 2, 0.0f, 3, 2},
        {"more than half a page on", 1, -400.0f, 3, 2},
        {"less than half a page back", 1, -300.0f, 3, 1},
        {"exactly half from page 1 rounds to page 2", 1, -350.0f, 3, 2},
        {"exactly half back from page 2 stays on page 2", 2, 350.0f, 3, 2},
        {"exactly half on from page 2 stays on page 2", 2, -350.0f, 3, 2},
        {"exactly half back from page 3 goes to page 2", 3, 350.0f, 3, 2},
        {"two pages and a half from page 1 rounds to the even page", 1, -1050.0f, 3, 2},
        {"just beyond two pages and a half from page 1", 1, -1051.0f, 3, 3},
        {"past the last page snaps to it", 3, -2000.0f, 3, 3},
        {"before the first page snaps to it", 1, 900.0f, 3, 1},
        {"one page strip", 1, -2000.0f, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageStrip::ReleasePage(X(c.fromPage), c.dx, Width, c.pages), c.expected);
    }
}

TEST(PageStrip, DragFollowsThePointerWithinTheStrip)
{
    struct Case
    {
        const char* name;
        float dx;
        float expectedX;
    };
    // The drag starts at -350 and is held between -700 * 3 = -2100 and 0, which is half a page
    // beyond the centres of the last and the first page.
    const Case cases[] = {
        {"inside", -400.0f, -750.0f},
        {"clamped past the last page", -5000.0f, -2100.0f},
        {"clamped before the first page", 500.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2 target = PageStrip::DragTarget({X(1), 12.0f}, c.dx, Width, 3);
        EXPECT_FLOAT_EQ(target.x, c.expectedX);
        EXPECT_FLOAT_EQ(target.y, 12.0f) << "y stays where the drag began";
    }
}

TEST(PageStrip, GlideClosesTheSameShareEachFrameWhateverTheFrameRate)
{
    // From page 1 to page 2 with smooth 20: the Part's spring with x = 2 / 20 = 0.1 every frame.
    const std::vector<float> expected = {-353.18949f, -362.09698f, -375.60663f, -392.76310f, -412.75105f};
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f})
    {
        SCOPED_TRACE(dt);
        Vector2 position{X(1), 0.0f};
        // Declared inside the loop over the rates, so that no rate inherits the speed of the one
        // before.
        Vector2 velocity;
        for (float x : expected)
        {
            // The smooth time grows with dt, so dt cancels out of their ratio and the three rates
            // must give the same positions: the first step covers 3.19 of the 700 units in each.
            position = PageStrip::SmoothDamp(position, {X(2), 0.0f}, velocity, 20.0f * dt, dt);
            EXPECT_NEAR(position.x, x, 2e-3f);
            EXPECT_FLOAT_EQ(position.y, 0.0f);
        }
    }
}

TEST(PageStrip, GlideEdgeCases)
{
    struct Case
    {
        const char* name;
        Vector2 current;
        Vector2 target;
        Vector2 velocity;
        float smoothTime;
        float dt;
        Vector2 expected;
        Vector2 expectedVelocity;
    };
    // The paused row passes smoothTime 0 together with dt 0, as a smooth time scaled by dt does in
    // a paused frame, and must not end in 0 / 0. In the second row a speed of 1000 over 0.1 s
    // would overshoot 10, so the result is the target itself with the velocity cleared.
    const Case cases[] = {
        {"a paused frame moves nothing and keeps the velocity",
         {-350.0f, 5.0f},
         {-1050.0f, 0.0f},
         {-30.0f, 1.0f},
         0.0f,
         0.0f,
         {-350.0f, 5.0f},
         {-30.0f, 1.0f}},
        {"a step that would pass the target stops on it",
         {0.0f, 0.0f},
         {10.0f, 0.0f},
         {1000.0f, 0.0f},
         0.1f,
         0.1f,
         {10.0f, 0.0f},
         {0.0f, 0.0f}},
        {"at the target with no velocity it stays",
         {-1050.0f, 0.0f},
         {-1050.0f, 0.0f},
         {0.0f, 0.0f},
         0.33f,
         1.0f / 60,
         {-1050.0f, 0.0f},
         {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SmoothDamp writes the new velocity back, so it gets a copy of the constant row.
        Vector2 velocity = c.velocity;
        const Vector2 result = PageStrip::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.dt);
        EXPECT_NEAR(result.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(result.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(velocity.x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(velocity.y, c.expectedVelocity.y, 1e-4f);
    }
}
