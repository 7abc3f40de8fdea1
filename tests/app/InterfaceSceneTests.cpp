// Plays the interface scenarios in tests/app/scenarios/ui-*.jsonl through the real command, on a copy of
// the assets whose game scene holds the interface template, and checks what they print.
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Json = nlohmann::json;

using Outcome = Testing::CommandResult;
using Testing::RunCommand;

// The first component of the given type in a dumped object (null when there is none).
Json Component(const Json& dump, const std::string& type)
{
    if (dump.is_object())
        for (const auto& c : dump.value("components", Json::array()))
            if (c.value("type", "") == type) return c;
    return nullptr;
}

// A field of a dumped component, wherever the dump keeps its fields.
Json Field(const Json& component, const std::string& name)
{
    if (!component.is_object()) return nullptr;
    if (component.contains("fields") && component["fields"].contains(name)) return component["fields"][name];
    if (component.contains(name)) return component[name];
    return nullptr;
}

// The child of a dumped object with the given name (null when there is none).
Json Child(const Json& dump, const std::string& name)
{
    if (dump.is_object())
        for (const auto& c : dump.value("children", Json::array()))
            if (c.value("name", "") == name) return c;
    return nullptr;
}

std::string TextOf(const Json& dump)
{
    const Json t = Field(Component(dump, "Text"), "text");
    return t.is_string() ? t.get<std::string>() : "<no text>";
}

float AnchoredX(const Json& dump)
{
    const Json p = Field(Component(dump, "RectTransform"), "anchoredPosition");
    return p.is_array() ? p[0].get<float>() : -1e9f;
}

// The slots of a dumped paged screen (Screen/Viewport/Strip), page by page, skipping the inactive page
// template the strip keeps.
std::vector<Json> Slots(const Json& screen)
{
    std::vector<Json> slots;
    const Json strip = Child(Child(screen, "Viewport"), "Strip");
    if (!strip.is_object()) return slots;
    for (const auto& page : strip["children"])
        if (page.value("active", false))
            for (const auto& slot : page["children"])
                slots.push_back(slot);
    return slots;
}

bool Active(const Json& dump)
{
    return dump.is_object() && dump.value("active", false);
}

double Alpha(const Json& dump)
{
    const Json a = Field(Component(dump, "CanvasGroup"), "alpha");
    return a.is_number() ? a.get<double>() : -1.0;
}

// Lines the run must print, in this order (other lines may come between them).
void ExpectInOrder(const std::string& out, const std::vector<std::string>& wanted)
{
    std::size_t at = 0;
    for (const auto& w : wanted)
    {
        const std::size_t found = out.find(w, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << w << "\n" << out;
        at = found + w.size();
    }
}

// The repository's game (its scene ends with the interface template), with a fresh data folder.
class InterfaceScene : public testing::Test
{
protected:
    Testing::TempFolder folder{"kestrune-ui"};
    fs::path assets = KESTRUNE_ASSETS_DIR;
    fs::path data = folder / "data";

    Outcome Play(const std::string& scenario)
    {
        const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/" + scenario;
        return RunCommand("run --assets " + assets.string() + " --data-dir " + data.string() + " --script " +
                          script);
    }
};
} // namespace

TEST_F(InterfaceScene, MenusFollowTheStateAndThePausePanelFadesInWhileTimeIsStopped)
{
    const Outcome r = Play("ui-pause.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out,
                  {"New State => <color=White>PreGame</Color>", "Action => <color=White>StartGame</Color>",
                   "Action => <color=White>Pause</Color>", "Action => <color=White>UnPause</Color>"});
    ASSERT_EQ(r.dumps.size(), 8u) << r.out;
    const struct
    {
        std::size_t dump;
        const char* what;
        bool active;
    } menus[] = {
        {0, "Start before play", true},   {1, "Game before play", false}, {2, "Start in play", false},
        {3, "Game in play", true},        {4, "Pause just opened", true}, {5, "Pause after its fade", true},
        {6, "Pause after resume", false}, {7, "Game after resume", true},
    };
    for (const auto& m : menus)
        EXPECT_EQ(Active(r.dumps[m.dump]), m.active) << m.what;
    // Two frames into the 0.3 s fade the panel is partly shown; half a second later, with the time scale
    // still 0, the fade has ended.
    EXPECT_GT(Alpha(r.dumps[4]), 0.0);
    EXPECT_LT(Alpha(r.dumps[4]), 0.5);
    EXPECT_DOUBLE_EQ(Alpha(r.dumps[5]), 1.0);
    EXPECT_DOUBLE_EQ(Alpha(r.dumps[7]), 1.0);
}

TEST_F(InterfaceScene, DebugButtonsWinAndLoseAndTheWinPanelRestartsOnTheNextLevel)
{
    const Outcome r = Play("ui-win-lose.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out, {"Action => <color=White>StartGame</Color>", "Win Level Level 1",
                          "New State => <color=White>Win</Color>", "End Level Level 2",
                          "New State => <color=White>PreGame</Color>", "Start Level Level 2",
                          "Lose Level Level 2", "New State => <color=White>Lose</Color>"});
    ASSERT_EQ(r.dumps.size(), 4u) << r.out;
    const struct
    {
        const char* what;
        bool active;
        double alpha;
    } panels[] = {
        {"Win after winning", true, 1.0},
        {"Lose after winning", false, -2},
        {"Lose after losing", true, 1.0},
        {"Win after losing", false, -2},
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Active(r.dumps[i]), panels[i].active) << panels[i].what;
        if (panels[i].alpha > -1)
        {
            EXPECT_DOUBLE_EQ(Alpha(r.dumps[i]), panels[i].alpha) << panels[i].what;
        }
    }
}

// Escape backs out of the innermost thing open: the shop and the levels menu to the start menu, an open
// question (answered with its declining answer) before the pause, then pause and resume; the win panel,
// which has no back button, keeps it.
TEST_F(InterfaceScene, EscapeBacksOutOfTheInnermostPanelThenPausesAndResumes)
{
    const Outcome r = Play("ui-escape.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out, {"Action => <color=White>StartGame</Color>", "Answer is No",
                          "Action => <color=White>Pause</Color>", "Action => <color=White>UnPause</Color>",
                          "New State => <color=White>Win</Color>"});
    EXPECT_EQ(r.out.find("Answer is Yes"), std::string::npos) << r.out;
    const struct
    {
        const char* after;
        const char* state;
        bool paused;
        double timeScale;
        std::vector<std::string> open;
    } steps[] = {
        {"Escape on the start menu", "PreGame", false, 1, {"Start"}},
        {"Escape in the shop", "PreGame", false, 1, {"Start"}},
        {"Escape in the levels menu", "PreGame", false, 1, {"Start"}},
        {"the question", "InGame", false, 0, {"Game"}},
        {"Escape on the question", "InGame", false, 1, {"Game"}},
        {"Escape in play", "InGame", true, 0, {"Game", "Pause"}},
        {"Escape on the pause panel", "InGame", false, 1, {"Game"}},
        {"Escape on the win panel", "Win", false, 1, {"Game", "Win"}},
    };
    ASSERT_EQ(r.states.size(), std::size(steps)) << r.out;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const Json& s = r.states[i];
        EXPECT_EQ(s["state"], steps[i].state) << steps[i].after;
        EXPECT_EQ(s["paused"], steps[i].paused) << steps[i].after;
        EXPECT_DOUBLE_EQ(s["timeScale"].get<double>(), steps[i].timeScale) << steps[i].after;
        std::vector<std::string> open;
        for (const auto& [menu, isOpen] : s["menus"].items())
            if (isOpen.get<bool>()) open.push_back(menu);
        EXPECT_EQ(open, steps[i].open) << steps[i].after;
    }
}

// Image colour of a dumped object.
Json ColourOf(const Json& dump)
{
    return Field(Component(dump, "Image"), "color");
}

// The win panel says the level is complete, shows the won level's one star of three and the money of
// this game; the lose panel says the level was lost and its Retry plays the same level again. Both dim
// the screen with a backdrop that takes the pointer: the pause button behind them does nothing.
TEST_F(InterfaceScene, WinAndLosePanelsSayWhatHappenedAndKeepTapsFromTheScreenBehind)
{
    const Outcome r = Play("ui-panels.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("Action => <color=White>Pause</Color>"), std::string::npos) << r.out;
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;
    const Json& win = r.dumps[0];
    ASSERT_TRUE(Active(win));
    const Json box = Child(win, "Box");
    EXPECT_EQ(TextOf(Child(box, "Title")), "Level complete");
    const Json stars = Child(box, "Stars");
    const Json earned = ColourOf(Child(stars, "Star1"));
    EXPECT_EQ(earned, Json::array({1.0, 1.0, 1.0, 1.0})) << "the one star of a win";
    for (const char* missing : {"Star2", "Star3"})
        EXPECT_NE(ColourOf(Child(stars, missing)), earned) << missing;
    EXPECT_EQ(TextOf(Child(Child(box, "Earned"), "Value")), "+10") << "the debug +10 of this game";

    const Json& lose = r.dumps[1];
    ASSERT_TRUE(Active(lose));
    EXPECT_EQ(TextOf(Child(Child(lose, "Box"), "Title")), "Level lost");
    EXPECT_EQ(TextOf(Child(Child(Child(lose, "Box"), "Retry"), "Label")), "Retry");

    for (const Json& panel : {win, lose})
    {
        const Json backdrop = Child(panel, "Backdrop");
        ASSERT_TRUE(Active(backdrop));
        const Json colour = ColourOf(backdrop);
        EXPECT_LT(colour[0].get<double>(), 0.2) << "dark";
        EXPECT_GT(colour[3].get<double>(), 0.3) << "dims";
        EXPECT_LT(colour[3].get<double>(), 1.0) << "the world shows through";
    }
    ASSERT_EQ(r.states.size(), 3u) << r.out;
    EXPECT_EQ(r.states[0]["paused"], false) << "the pause button behind the win panel";
    EXPECT_EQ(r.states[1]["paused"], false) << "the pause button behind the lose panel";
    EXPECT_EQ(r.states[2]["state"], "PreGame");
    EXPECT_EQ(r.states[2]["level"], r.states[1]["level"]) << "Retry plays the lost level again";
}

TEST_F(InterfaceScene, SettingsSwitchesAndVolumeAreSavedAndShownAgainOnTheNextRun)
{
    // Each run dumps the music handle, the effects handle and the volume caption, then toggles both
    // switches and taps the middle of the slider, and dumps them again, then the two audio sources,
    // which play at the slider's volume. On is the right end (+40), off the left end (-40).
    const struct
    {
        float music, sound;
        const char* volume;
    } expected[2][2] = {
        {{40, 40, "80%"}, {-40, -40, "50%"}},
        {{-40, -40, "50%"}, {40, 40, "50%"}},
    };
    for (int run = 0; run < 2; ++run)
    {
        const Outcome r = Play("ui-settings.jsonl");
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_EQ(r.dumps.size(), 8u) << r.out;
        for (int at = 0; at < 2; ++at)
        {
            const auto& e = expected[run][at];
            const std::string where =
                "run " + std::to_string(run + 1) + (at ? " after the taps" : " at first");
            EXPECT_FLOAT_EQ(AnchoredX(r.dumps[3 * at]), e.music) << where;
            EXPECT_FLOAT_EQ(AnchoredX(r.dumps[3 * at + 1]), e.sound) << where;
            EXPECT_EQ(TextOf(r.dumps[3 * at + 2]), e.volume) << where;
        }
        for (int source = 6; source < 8; ++source)
            EXPECT_FLOAT_EQ(Field(Component(r.dumps[source], "AudioSource"), "volume").get<float>(), 0.5f)
                << r.dumps[source].dump();
    }
}

TEST_F(InterfaceScene, ShopRefusesWithoutMoneyThenBuysAndSelectsItems)
{
    const Outcome r = Play("ui-shop.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out,
                  {"No Money", "Notification => <color=White>No Money</color>",
                   "Action => <color=White>StartGame</Color>", "New State => <color=White>PreGame</Color>"});
    EXPECT_EQ(r.out.find("No Money", r.out.find("Action => <color=White>StartGame</Color>")),
              std::string::npos)
        << "the second purchase is paid\n"
        << r.out;
    ASSERT_EQ(r.dumps.size(), 8u) << r.out;
    // Money starts at 20; six debug adds of 10 make 80; the second skin costs 50.
    EXPECT_EQ(TextOf(r.dumps[0]), "20");
    EXPECT_EQ(TextOf(r.dumps[3]), "30");
    EXPECT_FALSE(Active(r.dumps[2])) << "the shop button closes the start menu";
    EXPECT_TRUE(Active(r.dumps[6])) << "back opens the start menu again";
    EXPECT_FALSE(Active(r.dumps[7])) << "back closes the shop";

    const char* prices[] = {"0", "50", "100", "150", "250", "400", "600", "800", "1000", "1500", "50", "120"};
    const struct
    {
        std::size_t dump;
        const char* when;
        int selected;
        int open; // slots 0 .. open-1 are open, the rest locked
    } states[] = {
        {1, "after the refused purchase", 0, 1},
        {4, "after buying the second skin", 1, 2},
        {5, "after selecting the first skin again", 0, 2},
    };
    for (const auto& s : states)
    {
        const std::vector<Json> slots = Slots(r.dumps[s.dump]);
        ASSERT_EQ(slots.size(), std::size(prices)) << s.when;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        {
            const std::string where = std::string(s.when) + ", slot " + std::to_string(i);
            EXPECT_EQ(TextOf(Child(Child(slots[i], "Closed"), "Cost")), prices[i]) << where;
            EXPECT_EQ(Active(Child(slots[i], "Selected")), i == s.selected) << where;
            EXPECT_EQ(Active(Child(slots[i], "Open")), i < s.open) << where;
            EXPECT_EQ(Active(Child(slots[i], "Closed")), i >= s.open) << where;
        }
    }
}

TEST_F(InterfaceScene, LevelsMenuUnlocksWonLevelsAndOpensThePickedOne)
{
    const Outcome r = Play("ui-levels.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out, {"Win Level Level 1", "Win Level Level 2", "End Level Level 3",
                          "Clicked On Slot Level 2", "Start Level Level 2"});
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;
    const std::vector<Json> slots = Slots(r.dumps[0]);
    ASSERT_EQ(slots.size(), 100u);
    for (int i = 0; i < 100; ++i)
    {
        const std::string where = "slot " + std::to_string(i + 1);
        EXPECT_EQ(TextOf(Child(slots[i], "Name")), std::to_string(i + 1)) << where;
        EXPECT_EQ(Active(Child(slots[i], "Selected")), i == 2) << where << ": the marker is on level 3";
        EXPECT_EQ(Field(Component(slots[i], "Button"), "interactable"), Json(i < 3)) << where;
        EXPECT_EQ(Active(Child(slots[i], "Lock")), i >= 3) << where << ": a locked level shows the lock";
    }
    EXPECT_EQ(TextOf(r.dumps[1]), "Level 2");
}

TEST_F(InterfaceScene, TestQuestionBlocksTheScreenUntilAnsweredThenTheTestNotificationShows)
{
    const Outcome r = Play("ui-question-notification.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.out, {"Action => <color=White>StartGame</Color>", "Question => <color=White>",
                          "Answer => <color=White>YES!</color>", "Notification => <color=White>",
                          "New State => <color=White>Win</Color>"});
    EXPECT_EQ(r.out.find("Notification => "), r.out.find("Notification => ", r.out.find("Answer => ")))
        << "the notification button under the open question is not reached\n"
        << r.out;
    ASSERT_EQ(r.dumps.size(), 5u) << r.out;
    const struct
    {
        const char* what;
        bool active;
    } popups[] = {
        {"question while asked", true},
        {"notification under the open question", false},
        {"question after its answer", false},
        {"notification after the answer", true},
        {"win panel while the notification shows", true},
    };
    for (std::size_t i = 0; i < std::size(popups); ++i)
        EXPECT_EQ(Active(r.dumps[i]), popups[i].active) << popups[i].what;
}

TEST_F(InterfaceScene, EveryTapLeavesTheNextTouchMarkWhereItLandedFadingOnRealTime)
{
    const Outcome r = Play("ui-touch-marks.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 4u) << r.out;
    const auto position = [](const Json& dump)
    { return Field(Component(dump, "RectTransform"), "anchoredPosition"); };
    const auto alpha = [](const Json& dump)
    {
        const Json color = Field(Component(dump, "Image"), "color");
        return color.is_array() ? color[3].get<double>() : -1.0;
    };
    EXPECT_FALSE(Active(r.dumps[0])) << "no mark before the first tap";
    EXPECT_TRUE(Active(r.dumps[1])) << "the play tap shows the first mark";
    EXPECT_EQ(position(r.dumps[1]), Json::parse("[540.0, 960.0]")) << "the play button is in the middle";
    EXPECT_FALSE(Active(r.dumps[2])) << "one tap, one mark";
    EXPECT_TRUE(Active(r.dumps[3])) << "the pause tap shows the second mark";
    EXPECT_EQ(position(r.dumps[3]), Json::parse("[960.0, 1800.0]"))
        << "the pause button is in the top right corner";
    EXPECT_GT(alpha(r.dumps[1]), 0.0);
    EXPECT_LT(alpha(r.dumps[1]), 1.0);
    EXPECT_DOUBLE_EQ(alpha(r.dumps[3]), alpha(r.dumps[1]))
        << "the fade after the pause runs as fast as before it";
}
