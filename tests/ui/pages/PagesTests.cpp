/*
 * Tests a Pages strip whose pages are authored rather than built from items, so its page width and
 * page count are plain fields. Activation sets the target to page 1 without moving the strip, and
 * the following frames glide it there. Drags move the target within the strip's range and the
 * release settles it on a page. The fixture's rect gives the actual position, to be read beside
 * TargetPosition.
 */
#include "engine/ui/Image.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/pages/Pages.h"

using namespace Engine;
using Loomwork::UI::Pages;

namespace
{
class PagesTest : public InterfaceTesting::InterfaceFixture
{
protected:
    // A strip of three authored 700-wide pages, its pivot on its left edge at the canvas centre.
    Pages& Strip(Vector2 authored)
    {
        // Inactive, so a test can still change pageWidth and pagesCount before Activate reads
        // them.
        SceneObject& o = Inactive("Strip");
        rect = &o.AddComponent<RectTransform>();
        rect->pivot = {0.0f, 0.5f};
        rect->sizeDelta = {2100.0f, 900.0f};
        rect->anchoredPosition = authored;
        o.AddComponent<Image>();
        return o.AddComponent<Pages>();
    }
    RectTransform* rect = nullptr;
};
} // namespace

TEST_F(PagesTest, OnCreationItGlidesToPageOneFromWhereItWasAuthored)
{
    Pages& pages = Strip({0.0f, 40.0f});
    Activate(pages);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0.0f) << "no jump on creation";
    EXPECT_FLOAT_EQ(pages.TargetPosition().x, -350.0f);
    Frame();
    EXPECT_LT(rect->anchoredPosition.x, 0.0f);
    // The glide works on both axes, so an authored height of 40 also runs out to 0.
    EXPECT_LT(rect->anchoredPosition.y, 40.0f);
    Frames(300);
    EXPECT_NEAR(rect->anchoredPosition.x, -350.0f, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 0.01f);
}

TEST_F(PagesTest, DraggingBeyondTheLastPageClampsAndTheReleaseSnapsToIt)
{
    Pages& pages = Strip({-350.0f, 0.0f});
    Activate(pages);
    const Vector2 press{540.0f, 960.0f};
    input.PushPointerDown(press);
    Frame();
    input.PushPointerMove(press + Vector2{-3000.0f, 0.0f});
    Frame();
    // -350 - 3000 is held at -700 * 3.
    EXPECT_FLOAT_EQ(pages.TargetPosition().x, -2100.0f);
    input.PushPointerUp(press + Vector2{-3000.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(pages.TargetPosition().x, pages.GetXPosBasedOnPage(3));
}

TEST_F(PagesTest, AStripWithoutAUsableWidthIgnoresDrags)
{
    Pages& pages = Strip({-350.0f, 0.0f});
    pages.pageWidth = 0.0f;
    pages.pagesCount = 0;
    Activate(pages);
    EXPECT_TRUE(log.Contains("pagesCount 0 counts as 1", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("drags are ignored", LogLevel::Warning));
    const Vector2 press{540.0f, 960.0f};
    input.PushPointerDown(press);
    Frame();
    input.PushPointerMove(press + Vector2{-300.0f, 0.0f});
    input.PushPointerUp(press + Vector2{-300.0f, 0.0f});
    Frames(3);
    EXPECT_FLOAT_EQ(pages.TargetPosition().x, 0.0f) << "x(1) of a zero width";
    // Dividing by the zero width would give NaN or infinity, which the glide would carry into the
    // position.
    EXPECT_TRUE(std::isfinite(rect->anchoredPosition.x));
}
