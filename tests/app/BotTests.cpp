// The greedy bot plays real battles in-process: the splash loads the game, the Start menu's Play button
// is pressed through the input queue, and the bot is called before every frame until the battle ends.
#include "app/GameHost.h"
#include "app/bot/BoardModel.h"
#include "app/bot/Bot.h"
#include "app/input/ScreenTargets.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace
{
using Kestrune::App::Bot;
using Kestrune::App::GameHost;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;

GameState StateOf()
{
    const GameManager* game = GameManager::Instance();
    return game ? game->CurrentState() : GameState::None;
}

// What one battle came to.
struct Battle
{
    GameState end = GameState::None;
    int purchases = 0;
    int merges = 0;
    int buttonsOnBoard = 0;       // distinct buttons the tiles hold at the end
    int fingerDownsOutOfPlay = 0; // finger-downs applied in a frame that began outside InGame
    int fingerDowns = 0;
    double gameSeconds = 0.0; // from the press of Play to the end
    double wallSeconds = 0.0;
    std::vector<int> endOfBoard; // the values of the board's buttons at the end, tile by tile
};

// A copy of the game's assets whose Game scene also holds a virtual camera at the main camera's own
// pose: the view a player comes back to when the overhead view is switched off. (The shipped scene has
// none, so once the overhead view has been on, nothing ever brings the main camera back and the pad
// and the safe areas stay below the screen.)
class PlayableAssets
{
public:
    PlayableAssets()
    {
        namespace fs = std::filesystem;
        fs::copy(KESTRUNE_ASSETS_DIR, Dir(), fs::copy_options::recursive);
        const fs::path scene = fs::path(Dir()) / "scenes" / "Game.json";
        nlohmann::json game;
        std::ifstream(scene) >> game;
        nlohmann::json& objects = game["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i].value("name", "") != "Main Camera") continue;
            nlohmann::json view = {
                {"name", "MainView"},
                {"transform", objects[i]["transform"]},
                {"components", {{{"type", "VirtualCamera"}, {"fields", {{"priority", 10}}}}}}};
            objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i) + 1, view);
            break;
        }
        std::ofstream(scene) << game.dump(2);
    }
    std::string Dir() const { return (_folder.Path() / "assets").string(); }

private:
    Testing::TempFolder _folder{"kestrune-bot-assets"};
};

class BotBattles : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_assets = std::make_unique<PlayableAssets>(); }
    static void TearDownTestSuite() { s_assets.reset(); }
    static inline std::unique_ptr<PlayableAssets> s_assets;

    Testing::TempFolder folder{"kestrune-bot"};
    std::string DataDir() const { return (folder.Path() / "data").string(); }

    // A run of the game on the test's data folder (so money carries over from the last run), from the
    // splash to a started battle: the Start menu fades in, then its Play button is pressed as a finger
    // would press it.
    struct Session
    {
        GameHost host;
        Engine::Input& input;
        Battle battle;

        Session(const std::string& assets, const std::string& data, std::uint64_t seed)
            : host({assets, data, seed}), input(host.Runtime().Service<Engine::Input>())
        {
            EXPECT_TRUE(host.LoadFirstScene(""));
            for (int i = 0; i < 600 && StateOf() != GameState::PreGame; ++i)
                host.StepFrame();
            EXPECT_EQ(StateOf(), GameState::PreGame);
            for (int i = 0; i < 30; ++i)
                host.StepFrame();
            Engine::SceneObject* play = host.Runtime().Scenes().FindObject("Interface/Menus/Start/Play");
            const Engine::RectTransform* rect = play ? play->GetComponent<Engine::RectTransform>() : nullptr;
            EXPECT_NE(rect, nullptr);
            if (!rect) return;
            const Engine::Vector2 at = Kestrune::App::ScreenTargets::RectCenter(*rect);
            input.PushPointerMove(at);
            input.PushPointerDown(at);
            host.StepFrame();
            input.PushPointerUp(at);
            host.StepFrame();
            EXPECT_EQ(StateOf(), GameState::InGame);
        }

        // One frame with `bot` called before it (none: nobody plays); counts the finger-downs it applied.
        void Frame(Bot* bot)
        {
            const GameState before = StateOf();
            if (bot) bot->BeforeFrame(host);
            host.StepFrame();
            battle.gameSeconds += host.Options().frameSeconds;
            for (const Engine::InputEvent& e : input.FrameEvents())
            {
                if (e.type != Engine::InputEvent::Type::PointerDown) continue;
                ++battle.fingerDowns;
                if (before != GameState::InGame) ++battle.fingerDownsOutOfPlay;
            }
        }

        // Frames until the battle is won or lost (or `maxGameSeconds` pass), then a second more, in which
        // whatever the bot held must not press anything; then what the battle came to, and a quit (which
        // saves).
        Battle Finish(Bot* bot, double maxGameSeconds)
        {
            const auto started = std::chrono::steady_clock::now();
            const double frame = host.Options().frameSeconds;
            for (double t = 0.0; t < maxGameSeconds; t += frame)
            {
                if (StateOf() == GameState::Win || StateOf() == GameState::Lose) break;
                Frame(bot);
            }
            battle.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            battle.end = StateOf();
            const double played = battle.gameSeconds;
            for (int i = 0; i < 60; ++i)
                Frame(bot);
            battle.gameSeconds = played;

            Engine::SceneManager& scenes = host.Runtime().Scenes();
            if (const auto* pad = scenes.FindFirst<Kestrune::World::StaticGameButton>())
                battle.purchases = pad->PurchaseCount();
            if (const auto* manager = Kestrune::Core::ButtonsManager::Instance())
                battle.merges = manager->MergeCount();
            std::vector<Kestrune::Core::GridTile*> tiles;
            scenes.FindAll(tiles);
            std::set<const Kestrune::Core::GameButton*> onBoard;
            for (const auto* t : tiles)
                if (const auto* b = t->CurrentGameButton();
                    b && b->Owner().ActiveInHierarchy() && onBoard.insert(b).second)
                    battle.endOfBoard.push_back(b->ButtonValue());
            battle.buttonsOnBoard = static_cast<int>(onBoard.size());
            host.Runtime().App().Quit();
            return battle;
        }
    };

    // Plays one whole battle with `bot` (none: nobody plays).
    Battle Play(Bot* bot, std::uint64_t seed = 1, double maxGameSeconds = 240.0)
    {
        Session session(s_assets->Dir(), DataDir(), seed);
        return session.Finish(bot, maxGameSeconds);
    }
};
} // namespace

// A fresh data folder holds 20 money: one purchase at the start. The bot buys it, places it, moves it
// from lane to lane as the enemies come, calls every wave and wins; it never presses outside play.
TEST_F(BotBattles, WinsTheFirstBattleOnTheStartMoney)
{
    for (const std::uint64_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        std::filesystem::remove_all(DataDir());
        const auto bot = Kestrune::App::MakeGreedyBot(seed);
        const Battle b = Play(bot.get(), seed);
        EXPECT_EQ(b.end, GameState::Win);
        EXPECT_GE(b.purchases, 1);
        EXPECT_GE(b.buttonsOnBoard, 1) << "the bought button ends on the board";
        EXPECT_EQ(b.fingerDownsOutOfPlay, 0);
        std::printf("[ bot    ] seed %llu: %.1f s of play in %.3f s of wall time, %d finger-downs\n",
                    static_cast<unsigned long long>(seed), b.gameSeconds, b.wallSeconds, b.fingerDowns);
    }
}

// The money carries over from battle to battle and the pad's price starts again at 20 in each: every
// battle the bot buys a button at the start and another once the kills have paid for it, and merges
// the second with the first, which it takes off the board for that.
TEST_F(BotBattles, BuysAgainWhenTheKillsPayAndMergesTheEqualButtons)
{
    const auto bot = Kestrune::App::MakeGreedyBot(7);
    for (int battle = 0; battle < 3; ++battle)
    {
        SCOPED_TRACE(battle);
        const Battle b = Play(bot.get(), 7);
        EXPECT_EQ(b.end, GameState::Win);
        EXPECT_GE(b.purchases, 2);
        EXPECT_GE(b.merges, 1);
        EXPECT_GE(b.buttonsOnBoard, 1);
        EXPECT_EQ(b.fingerDownsOutOfPlay, 0);
    }
}

// The seed decides the bot's reaction times and tie-breaks; the game's own seed the rest. The same pair
// on the same progress plays the same battle, finger-down for finger-down.
TEST_F(BotBattles, TheSameSeedPlaysTheSameBattle)
{
    std::vector<Battle> runs;
    for (int run = 0; run < 2; ++run)
    {
        std::filesystem::remove_all(DataDir());
        const auto bot = Kestrune::App::MakeGreedyBot(11);
        runs.push_back(Play(bot.get(), 5));
    }
    EXPECT_EQ(runs[0].end, runs[1].end);
    EXPECT_EQ(runs[0].gameSeconds, runs[1].gameSeconds);
    EXPECT_EQ(runs[0].fingerDowns, runs[1].fingerDowns);
    EXPECT_EQ(runs[0].purchases, runs[1].purchases);
    EXPECT_EQ(runs[0].endOfBoard, runs[1].endOfBoard);
}

TEST_F(BotBattles, WithoutThePlayerAnEnemyReachesTheWall)
{
    const Battle b = Play(nullptr);
    EXPECT_EQ(b.end, GameState::Lose);
    EXPECT_EQ(b.purchases, 0);
    EXPECT_EQ(b.fingerDowns, 0);
}

// A pause stops play: the bot lifts the finger it holds at once (here in the middle of a drag), presses
// nothing while the game is paused, and plays on to the win once it is resumed.
TEST_F(BotBattles, LiftsItsFingerWhenPlayStopsAndPressesNothingUntilItGoesOn)
{
    Session session(s_assets->Dir(), DataDir(), 1);
    const auto bot = Kestrune::App::MakeGreedyBot(3);
    int held = 0;
    for (int i = 0; i < 1200 && held < 5; ++i)
    {
        session.Frame(bot.get());
        held = session.input.IsPrimaryHeld() ? held + 1 : 0;
    }
    ASSERT_EQ(held, 5) << "a finger held down for five frames: a drag under way";

    GameManager::Instance()->Pause();
    const int downs = session.battle.fingerDowns;
    for (int i = 0; i < 120; ++i)
    {
        session.Frame(bot.get());
        EXPECT_FALSE(session.input.IsPrimaryHeld()) << "frame " << i;
    }
    EXPECT_EQ(session.battle.fingerDowns, downs);

    GameManager::Instance()->UnPause();
    const Battle b = session.Finish(bot.get(), 240.0);
    EXPECT_EQ(b.end, GameState::Win);
    EXPECT_GT(b.fingerDowns, downs);
    EXPECT_EQ(b.fingerDownsOutOfPlay, 0);
}

// Once the battle is under way the bot's own work before a frame (reading the scene, deciding, the
// pointer events it queues) allocates nothing, to the end of the battle: purchases, the merge and the
// kind it makes, drags, taps and wave calls included.
TEST_F(BotBattles, AWarmBotAllocatesNothing)
{
    Session session(s_assets->Dir(), DataDir(), 1);
    const auto bot = Kestrune::App::MakeGreedyBot(1);
    for (int i = 0; i < 600; ++i)
        session.Frame(bot.get());
    std::size_t allocations = 0;
    for (int i = 0; i < 240 * 60 && StateOf() == GameState::InGame; ++i)
    {
        const std::size_t before = Testing::AllocationCount();
        bot->BeforeFrame(session.host);
        allocations += Testing::AllocationCount() - before;
        session.host.StepFrame();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(StateOf(), GameState::Win);
    EXPECT_GE(Kestrune::Core::ButtonsManager::Instance()->MergeCount(), 1);
}
