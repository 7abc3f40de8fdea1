/*
 * Checks the game state report, the JSON that tells a script what the game is showing. The
 * StateStep tests run the command on a scenario file and compare the states collected in the
 * result, in the order the scenario asked for them. The StateLine test needs no process: it builds
 * a small menu tree in its own Runtime and calls ReadGameState directly.
 */
#include "app/GameStateReport.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
using Testing::RunCommand;

// The data folder belongs to the fixture, so two calls of Play in one test act as two starts of
// the program over the same saved data.
class StateStep : public testing::Test
{
protected:
    Testing::TempFolder folder{"kestrune-state"};
    Testing::CommandResult Play(const std::string& scenario)
    {
        const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/" + scenario;
        return RunCommand("run --data-dir " + (folder.Path() / "data").string() + " --script " + script);
    }
};

// The start menu, a purchase, a placement and the pause panel, read off the STATE lines.
TEST_F(StateStep, FollowsABattleThroughTheRealInputs)
{
    const auto r = Play("state-battle.jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
    // The checks below go by position, so a state step added to or taken from the scenario shifts
    // them all; the count is asserted first for that reason.
    ASSERT_EQ(r.states.size(), 4u) << r.out;
    const nlohmann::json& start = r.states[0];
    EXPECT_EQ(start["scene"], "Game");
    EXPECT_EQ(start["state"], "PreGame");
    EXPECT_EQ(start["menus"]["Start"], true);
    EXPECT_EQ(start["price"], 20);
    EXPECT_EQ(start["wallets"]["Money"]["amount"], 20);
    EXPECT_EQ(start["waves"], 3);
    EXPECT_EQ(start["waveIndex"], 0);
    EXPECT_TRUE(start["board"].empty());

    const nlohmann::json& bought = r.states[1];
    EXPECT_EQ(bought["state"], "InGame");
    EXPECT_EQ(bought["menus"]["Start"], false);
    EXPECT_EQ(bought["menus"]["Game"], true);
    EXPECT_EQ(bought["waveIndex"], 1);
    EXPECT_EQ(bought["aliveEnemies"], 3);
    // The purchase took the 20 the wallet held at the price of 20, which leaves 0 and raises the
    // next price to 40.
    EXPECT_EQ(bought["price"], 40);
    EXPECT_EQ(bought["wallets"]["Money"]["amount"], 0);
    ASSERT_EQ(bought["board"].size(), 1u);
    EXPECT_EQ(bought["board"][0]["slot"], "Board/PurchaseArea/SafeArea0");
    // The two views of the board must agree: the safe area names the same object that the board
    // lists in that slot.
    EXPECT_EQ(bought["safeAreas"]["Board/PurchaseArea/SafeArea0"], bought["board"][0]["path"]);

    const nlohmann::json& placed = r.states[2]["board"][0];
    EXPECT_EQ(placed["slot"], "Board/Tiles/Tile13");
    EXPECT_EQ(placed["index"], 0);
    EXPECT_EQ(placed["value"], 5);
    EXPECT_FLOAT_EQ(placed["x"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(placed["z"].get<float>(), 3.0f);
    // After the move to the tile the safe area reads null, so the object is not reported in two
    // places.
    EXPECT_EQ(r.states[2]["safeAreas"]["Board/PurchaseArea/SafeArea0"], nullptr);

    const nlohmann::json& paused = r.states[3];
    EXPECT_EQ(paused["paused"], true);
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_EQ(paused["menus"]["Pause"], true);
}

// A win moves the player on; the next run of the program starts where the last one stopped, with
// the money it had.
TEST_F(StateStep, ProgressSurvivesARestartOfTheProgram)
{
    // The run number doubles as the expected level: run 1 starts at level 1 and wins its way to 2,
    // where run 2 must start.
    for (const int run : {1, 2})
    {
        SCOPED_TRACE(run);
        const auto r = Play("state-progress.jsonl");
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_EQ(r.states.size(), 3u) << r.out;
        EXPECT_EQ(r.states[0]["level"], run);
        EXPECT_EQ(r.states[0]["continuousLevel"], run);
        // The first run spends the 20 it starts with at the pad.
        EXPECT_EQ(r.states[0]["wallets"]["Money"]["amount"], run == 1 ? 20 : 0);
        EXPECT_EQ(r.states[1]["state"], "Win");
        EXPECT_EQ(r.states[1]["menus"]["Win"], true);
        EXPECT_EQ(r.states[1]["level"], run + 1);
        EXPECT_EQ(r.states[2]["state"], "PreGame");
        EXPECT_EQ(r.states[2]["level"], run + 1);
        EXPECT_EQ(r.states[2]["continuousLevel"], run + 1);
    }
}
} // namespace

namespace
{
// Two menus named "Pause": the menu manager opens and closes the first, and the STATE line reports
// that one, whatever the second shows.
TEST(StateLine, AMenuNameSharedByTwoMenusReportsTheFirst)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Menus");
    Engine::SceneObject& root = scene.CreateObject("Menus");
    // The tree stays inactive while it is built, so it goes live only when closeAllAtStart is off
    // and both menus have their names.
    root.SetActive(false);
    auto& manager = root.AddComponent<Loomwork::UI::MenuSystem::MenuManager>();
    manager.closeAllAtStart = false;
    Loomwork::UI::MenuSystem::Menu* pauses[2] = {};
    for (auto*& pause : pauses)
    {
        Engine::SceneObject& panel = root.CreateChild("Pause");
        panel.AddComponent<Engine::CanvasGroup>();
        pause = &panel.AddComponent<Loomwork::UI::MenuSystem::Menu>();
        pause->menuName = "Pause";
    }
    root.SetActive(true);
    // The two menus are always in opposite states. A report of the second would be wrong both
    // times, and one that said "either is open" would be wrong when only the second is.
    for (const bool firstOpen : {true, false})
    {
        SCOPED_TRACE(firstOpen);
        pauses[0]->SetActive(firstOpen, true);
        pauses[1]->SetActive(!firstOpen, true);
        EXPECT_EQ(Kestrune::App::ReadGameState(runtime)["menus"]["Pause"], firstOpen);
    }
}
} // namespace
