// What a player sees: every screen a player meets, taken through `kestrune play` and checked pixel by
// pixel against where the same scenario puts its elements.
#include "tests/app/WindowShots.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace WindowShots;

// The share of an element's pixels (every second one both ways) within `tolerance` of a colour.
double ShareNear(const Image& image, const Engine::UiRect& r, const Colour& colour, int tolerance = 60)
{
    int near = 0, all = 0;
    for (float y = r.y; y < r.y + r.height; y += 2.0f)
        for (float x = r.x; x < r.x + r.width; x += 2.0f, ++all)
            near += image.AtGame(x, y).Distance(colour) <= tolerance ? 1 : 0;
    return all ? static_cast<double>(near) / all : 0.0;
}

int Brightness(const Colour& c)
{
    return (c.r + c.g + c.b) / 3;
}

// The brightest pixel of a rectangle (every second one both ways).
int BrightestIn(const Image& image, const Engine::UiRect& r)
{
    int most = 0;
    for (float y = r.y; y < r.y + r.height; y += 2.0f)
        for (float x = r.x; x < r.x + r.width; x += 2.0f)
            most = std::max(most, Brightness(image.AtGame(x, y)));
    return most;
}

const Colour Gold{255, 201, 60};
const Colour StarGold{255, 212, 59};

// A menu's backdrop dims the world: at the right edge, beside every panel, nothing is brighter than the
// brightest world under 60 % of ink would be.
void ExpectDimmed(const Image& image, const std::string& what)
{
    for (float y : {300.0f, 400.0f, 560.0f, 700.0f})
        EXPECT_LE(Brightness(image.AtGame(526.0f, y)), 115) << what << " at the right edge, " << y << " up";
}

// The battle's wave marks (grey, green and orange squares at the top right) lie under a menu's backdrop,
// dimmed with the world, rather than over the menu.
const std::string WaveMarks = "BattleArena/BattleHud/WaveSlots";
void ExpectWaveMarksDimmed(const Image& image, const Engine::UiRect& marks, const std::string& what)
{
    EXPECT_LE(BrightestIn(image, marks), 90) << "the wave marks over " << what;
}

// The player's screens, taken through `kestrune play` in displays from :76 on, each played headless as
// well to know where its elements are.
class PlayerScreens : public WindowPlay
{
protected:
    // One of :76 to :79 by the test's name.
    PlayerScreens()
    {
        firstDisplay =
            76 +
            static_cast<int>(
                std::hash<std::string>{}(testing::UnitTest::GetInstance()->current_test_info()->name()) % 4);
    }

    struct Screen
    {
        Image image;
        Layout layout;
    };

    // The scenario's screenshot `after` seconds past its end, and the named elements on that frame.
    bool Take(const std::string& scenario, double after, const std::string& options,
              const std::vector<std::string>& paths, Screen& screen)
    {
        Testing::CommandResult run;
        if (!Screenshot(scenario, after, screen.image, run, options))
        {
            ADD_FAILURE() << scenario << ":\n" << run.out;
            return false;
        }
        std::ostringstream steps;
        steps << FileText(Scenarios + scenario) << "{\"seconds\": " << after << "}\n{\"frames\": 1}\n";
        screen.layout = LayoutAfter(steps.str(), folder / ("layout-" + scenario), paths);
        for (const std::string& path : paths)
            if (!screen.layout.ui.count(path))
            {
                ADD_FAILURE() << path << " is not shown after " << scenario;
                return false;
            }
        return true;
    }

    const Engine::UiRect& Rect(const Screen& s, const std::string& path) const
    {
        return s.layout.ui.at(path).rect;
    }
};

TEST_F(PlayerScreens, TheSplashShowsTheTitleAndTheLoadingBar)
{
    Image image;
    Testing::CommandResult run;
    const fs::path png = folder / "splash.png";
    run = InDisplay(Play("--screenshot " + png.string() + " --after 0"));
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_TRUE(ReadPng(png, image));
    // The bar's cream track in its ink outline across the lower fifth; the title in ink above the middle.
    const Engine::UiRect bar{80.0f, 188.0f, 380.0f, 8.0f}, title{130.0f, 565.0f, 280.0f, 60.0f};
    EXPECT_GT(ShareNear(image, bar, {255, 248, 236}, 30), 0.5) << "the loading bar's track";
    EXPECT_GT(ShareNear(image, title, {43, 45, 66}, 40), 0.1) << "the title";
}

TEST_F(PlayerScreens, TheStartMenuShowsItsButtonsWithTheirIconsOverTheDimmedWorld)
{
    const std::string shopIcon = "Interface/Menus/Start/ShopButton/Icon";
    Screen s;
    ASSERT_TRUE(Take("window-menu.jsonl", 0.0, "", {PlayButton, shopIcon, WaveMarks}, s));
    ExpectButton(s.image, s.layout, PlayButton);
    EXPECT_GT(ShareNear(s.image, Rect(s, shopIcon), {255, 143, 163}), 0.15) << "the shop icon's pink";
    ExpectDimmed(s.image, "the start menu");
    ExpectWaveMarksDimmed(s.image, Rect(s, WaveMarks), "the start menu");
}

TEST_F(PlayerScreens, ABattleStartsWithTheCoinAtTheMoneyTheFirstStepsHintAndNoDebugButtons)
{
    const std::string coin = "Interface/Menus/Game/Money/Icon", pause = "Interface/Menus/Game/PauseButton",
                      hand = "FirstStepsHint/Hand/Icon", debugWin = "Interface/Menus/Game/Debug/Win";
    Screen s;
    ASSERT_TRUE(Take("shot-battle.jsonl", 0.0, "", {coin, pause, hand, debugWin}, s));
    EXPECT_GT(ShareNear(s.image, Rect(s, coin), Gold), 0.12) << "the coin's gold at the money display";
    ExpectButton(s.image, s.layout, pause);
    EXPECT_GT(ShareNear(s.image, Rect(s, hand), {255, 211, 176}), 0.1) << "the first run's hand";
    // The headless test tool has the debug panel; the player's window does not draw it.
    EXPECT_LT(ShareNear(s.image, Rect(s, debugWin), s.layout.ui.at(debugWin).colour, 30), 0.1)
        << "no debug button on the play screen";
}

// A kill's reward: coins fly from the fallen enemy up the lane to the money display's coin.
TEST_F(PlayerScreens, AKillSendsCoinsFlyingFromTheEnemyToTheMoneyDisplay)
{
    const std::string coin = "Interface/Menus/Game/Money/Icon";
    std::vector<std::string> paths{coin};
    for (int i = 0; i < 4; ++i)
        paths.push_back("Flying icons/Icon " + std::to_string(i));
    Screen s;
    ASSERT_TRUE(Take("shot-reward.jsonl", 0.0, "", paths, s));
    const Engine::UiRect& display = Rect(s, coin);
    const float displayX = display.x + display.width * 0.5f, displayY = display.y + display.height * 0.5f;
    for (std::size_t i = 1; i < paths.size(); ++i)
    {
        SCOPED_TRACE(paths[i]);
        const Engine::UiRect& r = Rect(s, paths[i]);
        EXPECT_GT(ShareNear(s.image, r, Gold), 0.12) << "a coin in flight";
        // On the way: right of and below the display's coin, well clear of it, above the board.
        const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
        EXPECT_GT(std::hypot(x - displayX, y - displayY), 60.0f);
        EXPECT_GT(x, displayX);
        EXPECT_LT(y, displayY);
        EXPECT_GT(y, 480.0f);
    }
}

TEST_F(PlayerScreens, TheWinPanelShowsTheStarsEarnedAndTheMoney)
{
    const std::string box = "Interface/Menus/Win/Box/Stars/", earned = "Interface/Menus/Win/Box/Earned/Icon";
    Screen s;
    ASSERT_TRUE(
        Take("window-win.jsonl", 0.5, "--debug", {AgainButton, box + "Star1", box + "Star3", earned}, s));
    ExpectButton(s.image, s.layout, AgainButton);
    // A win straight after the start earns one star: the first in gold, the last dimmed.
    EXPECT_GT(ShareNear(s.image, Rect(s, box + "Star1"), StarGold), 0.07) << "the star earned";
    EXPECT_LT(ShareNear(s.image, Rect(s, box + "Star3"), StarGold), 0.05) << "a star not earned";
    EXPECT_GT(ShareNear(s.image, Rect(s, earned), Gold), 0.12) << "the coin by the money earned";
    ExpectDimmed(s.image, "the win panel");
}

TEST_F(PlayerScreens, TheLosePanelOffersARetry)
{
    Screen s;
    ASSERT_TRUE(Take("shot-lose.jsonl", 0.0, "--debug", {"Interface/Menus/Lose/Box/Retry"}, s));
    EXPECT_NE(LogText().find("New State => <color=White>Lose</Color>"), std::string::npos) << LogText();
    ExpectButton(s.image, s.layout, "Interface/Menus/Lose/Box/Retry");
    ExpectDimmed(s.image, "the lose panel");
}

// The paged menus: their first page inside the viewport, nothing of the next one right of it.
TEST_F(PlayerScreens, ThePagedMenusShowTheirFirstPageInsideTheirMask)
{
    const struct
    {
        std::string scenario, viewport;
        std::vector<Colour> inside; // colours the first page shows
    } cases[] = {
        {"shot-shop.jsonl", "Interface/Menus/Shop/Screen/Viewport", {{205, 138, 75}, {63, 111, 224}}},
        {"shot-levels.jsonl", "Interface/Menus/Levels/Screen/Viewport", {{167, 139, 250}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        Screen s;
        if (!Take(c.scenario, 0.0, "", {c.viewport, WaveMarks}, s)) continue;
        const Engine::UiRect& v = Rect(s, c.viewport);
        for (const Colour& colour : c.inside)
            EXPECT_GT(ShareNear(s.image, v, colour, 40), 0.001) << colour << " inside the page";
        // Under the backdrop the world is dim: anything bright right of the viewport is a page's slot.
        const Engine::UiRect right{v.x + v.width + 6.0f, v.y, 540.0f - (v.x + v.width + 6.0f), v.height};
        EXPECT_LE(BrightestIn(s.image, right), 130) << "drawn outside the mask";
        ExpectDimmed(s.image, c.scenario);
        ExpectWaveMarksDimmed(s.image, Rect(s, WaveMarks), c.scenario);
    }
}

// Locked levels wear an even grey-lavender face (the slot's lavender under the locked tint), whatever
// of the world lies behind the slot: the lanes, the trees and the board behind the page do not show.
TEST_F(PlayerScreens, TheLevelsMenuShowsItsLockedLevelsOnOpaqueSlots)
{
    const std::string viewport = "Interface/Menus/Levels/Screen/Viewport";
    Screen s;
    ASSERT_TRUE(Take("shot-levels.jsonl", 0.0, "", {viewport}, s));
    const Engine::UiRect& v = Rect(s, viewport);
    const float cx = v.x + v.width * 0.5f, cy = v.y + v.height * 0.5f;
    const float dx = v.width * 0.357f, dy = v.height * 0.36f;
    // The first page's slots, three rows of three from the top left; the first level is open.
    for (int i = 1; i < 9; ++i)
    {
        const float x = cx + dx * static_cast<float>(i % 3 - 1), y = cy - dy * static_cast<float>(i / 3 - 1);
        // A strip of the face left of the number and the lock.
        const Engine::UiRect face{x - 38.0f, y - 20.0f, 12.0f, 40.0f};
        EXPECT_GT(ShareNear(s.image, face, {152, 165, 204}, 16), 0.9) << "level " << i + 1 << "'s face";
    }
}

TEST_F(PlayerScreens, ThePausePanelShowsTheSettingsWithTheirIcons)
{
    const std::string settings = "Interface/Menus/Pause/Box/Settings/";
    Screen s;
    ASSERT_TRUE(Take("shot-settings.jsonl", 0.0, "",
                     {"Interface/Menus/Pause/Box/Restart", settings + "Music/Icon", settings + "Sound/Icon",
                      settings + "Gear"},
                     s));
    ExpectButton(s.image, s.layout, "Interface/Menus/Pause/Box/Restart");
    EXPECT_GT(ShareNear(s.image, Rect(s, settings + "Music/Icon"), {179, 136, 255}), 0.03) << "music";
    EXPECT_GT(ShareNear(s.image, Rect(s, settings + "Sound/Icon"), {255, 159, 104}), 0.03) << "sound";
    EXPECT_GT(ShareNear(s.image, Rect(s, settings + "Gear"), {142, 160, 216}), 0.03) << "gear";
    ExpectDimmed(s.image, "the pause panel");
}

// The popups' texts break into lines inside their boxes.
TEST_F(PlayerScreens, PopupTextsWrapInsideTheirBoxes)
{
    const std::string question = "Loomwork/Questions/Question Canvas/Popup/",
                      note = "Loomwork/Notifications/Notification Canvas/Popup";
    const struct
    {
        std::string scenario, box, text;
        Colour ink;
        std::string icon; // with its main colour
        Colour iconColour;
    } cases[] = {
        {"shot-question.jsonl", question + "Box", question + "Box/Question", {43, 45, 66}, "", {}},
        {"shot-notification.jsonl", note, note + "/Message", {255, 255, 255}, note + "/Icon", {51, 153, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scenario);
        Screen s;
        std::vector<std::string> paths{c.box, c.text};
        if (!c.icon.empty()) paths.push_back(c.icon);
        if (!Take(c.scenario, 0.0, "--debug", paths, s)) continue;
        if (!c.icon.empty())
        {
            EXPECT_GT(ShareNear(s.image, Rect(s, c.icon), c.iconColour, 40), 0.2) << "the icon is drawn";
        }
        const Engine::UiRect& box = Rect(s, c.box);
        const Engine::UiRect& text = Rect(s, c.text);
        EXPECT_GT(ShareNear(s.image, text, c.ink, 40), 0.005) << "the text is written";
        // Both texts run rightwards (the question from the middle, the message from the left): a line too
        // long for the box would show in the text's colour right of it, its strokes covering a good part
        // of the band; the dimmed world there has a few dark pixels of its own (tree shadows).
        const float from = box.x + box.width + 4.0f;
        EXPECT_LT(ShareNear(s.image, {from, text.y, 540.0f - from, text.height}, c.ink, 40), 0.02)
            << "the text runs out of its box";
    }
}

} // namespace
