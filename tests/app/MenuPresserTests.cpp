/*
 * Steps the game inside the test process, letting the presser act before each frame, and records
 * every change of state seen after a frame. A new GameManager address counts as a new scene, whose
 * number prefixes its states, as in `2:Lose`.
 */
#include "app/GameHost.h"
#include "app/window/MenuPresser.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/input/Input.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;

// Nobody plays the battles, so each is lost: the presser alone starts the first, retries after the
// loss through the lose panel, and starts the battle of the reloaded scene.
TEST(MenuPresser, PressesPlayThenTheLosePanelsAgainThenPlayOfTheNewScene)
{
    // Declared before the host, so it is destroyed after it.
    Testing::TempFolder folder{"kestrune-menus"};
    Kestrune::App::HostOptions options{KESTRUNE_ASSETS_DIR, folder.Path().string()};
    options.echo = Kestrune::App::LogEcho::Nothing;
    options.frameSeconds = 1.0f / 30.0f;
    Kestrune::App::GameHost host(options);
    host.Runtime().Service<Engine::Input>().SetScreenSize(540, 960);
    ASSERT_TRUE(host.LoadFirstScene(""));
    Kestrune::App::MenuPresser presser;

    std::vector<std::string> seen;
    // Only compared as an address, never dereferenced, so it may outlive the manager it came from.
    const void* manager = nullptr;
    int scenes = 0;
    GameState last = GameState::None;
    // At 1/30 second a frame, 3600 frames cap the test at 120 game seconds.
    for (int frame = 0; frame < 30 * 120 && scenes < 3; ++frame)
    {
        presser.BeforeFrame(host);
        host.StepFrame();
        host.DropNewLines();
        const GameManager* game = GameManager::Instance();
        if (!game) continue;
        if (game != manager)
        {
            manager = game;
            ++scenes;
            // Lets the new scene's first state be recorded even if it equals the old scene's last
            // one.
            last = GameState::None;
        }
        if (game->CurrentState() != last)
        {
            last = game->CurrentState();
            seen.push_back(std::to_string(scenes) + ":" + std::string(Loomwork::Core::ToString(last)));
        }
    }
    const std::vector<std::string> expected{"1:PreGame", "1:InGame", "1:Lose",   "2:PreGame",
                                            "2:InGame",  "2:Lose",   "3:PreGame"};
    // Must stop the test when too short, or the range below would run past the end of `seen`.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(expected.size())),
              expected);
}
} // namespace
