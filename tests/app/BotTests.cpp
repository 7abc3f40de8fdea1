// The greedy bot plays real battles in-process: the splash loads the game, the Start menu's Play button
// is pressed through the input queue, and the bot is called before every frame until the battle ends.
#include "app/GameHost.h"
#include "app/bot/BattleView.h"
#include "app/bot/BoardModel.h"
#include "app/bot/Bot.h"
#include "app/input/ScreenTargets.h"
#include "battle/cannons/Cannon.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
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
    int offScreenEvents = 0;  // pointer events applied at points off the screen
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

        Session(const std::string& assets, const std::string& data, std::uint64_t seed,
                float frameSeconds = 1.0f / 60.0f)
            : host({assets, data, seed, frameSeconds}), input(host.Runtime().Service<Engine::Input>())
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
            const Engine::Vector2 screen = input.ScreenSize();
            for (const Engine::InputEvent& e : input.FrameEvents())
            {
                const Engine::Vector2 p = e.position;
                if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) ++battle.offScreenEvents;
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

    // Plays one whole battle with `bot` (none: nobody plays) in frames of `frameSeconds`.
    Battle Play(Bot* bot, std::uint64_t seed = 1, float frameSeconds = 1.0f / 60.0f,
                double maxGameSeconds = 240.0)
    {
        Session session(s_assets->Dir(), DataDir(), seed, frameSeconds);
        return session.Finish(bot, maxGameSeconds);
    }
};
} // namespace

// A fresh data folder holds 20 money: one purchase at the start. The bot buys it, places it, moves it
// from lane to lane as the enemies come, calls every wave and wins; it never presses outside play, nor
// anywhere off the screen. Its pace does not depend on the frame rate (the sim may run coarse frames).
TEST_F(BotBattles, WinsTheFirstBattleOnTheStartMoney)
{
    const struct
    {
        std::uint64_t seed;
        float frameSeconds;
    } cases[] = {{1, 1.0f / 60}, {2, 1.0f / 60}, {3, 1.0f / 20}, {4, 1.0f / 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", frames of " << c.frameSeconds << " s");
        std::filesystem::remove_all(DataDir());
        const auto bot = Kestrune::App::MakeGreedyBot(c.seed);
        const Battle b = Play(bot.get(), c.seed, c.frameSeconds);
        EXPECT_EQ(b.end, GameState::Win);
        EXPECT_GE(b.purchases, 1);
        EXPECT_GE(b.buttonsOnBoard, 1) << "the bought button ends on the board";
        EXPECT_EQ(b.fingerDownsOutOfPlay, 0);
        EXPECT_EQ(b.offScreenEvents, 0) << "every touch is on the screen";
        std::printf("[ bot    ] seed %llu, frames of %.3f s: %.1f s of play in %.3f s of wall time\n",
                    static_cast<unsigned long long>(c.seed), static_cast<double>(c.frameSeconds),
                    b.gameSeconds, b.wallSeconds);
    }
}

// The money carries over from battle to battle and the pad's price starts again at 20 in each: every
// battle the bot buys a button at the start and another once the kills have paid for it, and merges
// the second with the first, which it takes off the board for that.
TEST_F(BotBattles, BuysAgainWhenTheKillsPayAndMergesTheEqualButtons)
{
    const auto bot = Kestrune::App::MakeGreedyBot(7);
    for (int battle = 0; battle < 2; ++battle)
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

// The human-paced bot acts through the same finger, but at a person's pace: no finger goes down
// sooner than a reaction (0.3 s) after the battle starts or after the last one, so there are at most
// three taps a second; every touch is on the screen, none outside play. The same seed plays the same
// battle.
TEST_F(BotBattles, TheHumanPacedBotTouchesAtAPersonsPace)
{
    std::vector<std::vector<double>> runs;
    for (int run = 0; run < 2; ++run)
    {
        std::filesystem::remove_all(DataDir());
        Session session(s_assets->Dir(), DataDir(), 3);
        const auto bot = Kestrune::App::MakeHumanBot(9);
        std::vector<double> downs;
        for (int i = 0; i < 90 * 60 && StateOf() == GameState::InGame; ++i)
        {
            const int before = session.battle.fingerDowns;
            session.Frame(bot.get());
            if (session.battle.fingerDowns > before) downs.push_back(session.battle.gameSeconds);
        }
        ASSERT_GE(downs.size(), 10u) << "it buys, places and taps";
        // A down is applied at the start of the frame after the bot queued it: one frame of slack.
        const double frame = 1.0 / 60.0;
        EXPECT_GE(downs.front(), 0.3 - frame);
        for (std::size_t i = 1; i < downs.size(); ++i)
            EXPECT_GE(downs[i] - downs[i - 1], 0.3 - frame) << "finger-down " << i << " at " << downs[i];
        EXPECT_EQ(session.battle.fingerDownsOutOfPlay, 0);
        EXPECT_EQ(session.battle.offScreenEvents, 0);
        runs.push_back(downs);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Once the battle is under way a bot's own work before a frame (reading the scene, deciding, the
// pointer events it queues) allocates nothing, to the end of the battle: purchases, the merge and the
// kind it makes (the greedy bot's), drags, taps and wave calls included. Both bots win this battle.
TEST_F(BotBattles, AWarmBotAllocatesNothing)
{
    const struct
    {
        const char* name;
        std::unique_ptr<Bot> (*make)(std::uint64_t);
        int merges; // the human-paced bot wins this battle without one
    } bots[] = {{"greedy", &Kestrune::App::MakeGreedyBot, 1}, {"human", &Kestrune::App::MakeHumanBot, 0}};
    for (const auto& b : bots)
    {
        SCOPED_TRACE(b.name);
        std::filesystem::remove_all(DataDir());
        Session session(s_assets->Dir(), DataDir(), 1);
        const auto bot = b.make(1);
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
        EXPECT_GE(Kestrune::Core::ButtonsManager::Instance()->MergeCount(), b.merges);
        session.host.Runtime().App().Quit();
    }
}

// The view keeps each cannon's touching cell and line between snapshots; a connect point that moves must
// be read again, the same as a fresh view reads it.
TEST_F(BotBattles, TheViewReadsACannonAgainOnceItsConnectPointMoves)
{
    Session session(s_assets->Dir(), DataDir(), 1);
    Kestrune::App::BattleView kept;
    ASSERT_TRUE(kept.Refresh());
    Kestrune::App::BoardModel before;
    kept.Snapshot(before);
    kept.Snapshot(before);
    std::vector<Kestrune::World::Cannon*> cannons;
    session.host.Runtime().Scenes().FindAll(cannons);
    ASSERT_FALSE(cannons.empty());
    ASSERT_TRUE(cannons.front()->connectPoint);
    Engine::Transform& point = *cannons.front()->connectPoint;
    point.SetPosition(point.Position() + Engine::Vector3{1.0f, 0.0f, 0.0f});

    Kestrune::App::BoardModel after;
    kept.Snapshot(after);
    Kestrune::App::BattleView fresh;
    ASSERT_TRUE(fresh.Refresh());
    Kestrune::App::BoardModel expected;
    fresh.Snapshot(expected);
    ASSERT_EQ(after.CannonCount(), expected.CannonCount());
    ASSERT_EQ(after.CannonCount(), before.CannonCount());
    int changed = 0;
    for (int c = 0; c < after.CannonCount(); ++c)
    {
        EXPECT_EQ(after.TouchOf(c), expected.TouchOf(c)) << "cannon " << c;
        changed += after.TouchOf(c) == before.TouchOf(c) ? 0 : 1;
    }
    EXPECT_EQ(changed, 1);
    session.host.Runtime().App().Quit();
}

namespace
{
using Kestrune::App::BoardCell;
using Kestrune::App::BoardModel;

// One column of four tiles (x = 0, z = 0 to 3) with a cannon at its far end: it touches the cell
// (0, 3) and its line crosses the whole column. Wider boards add columns to the right.
struct Column
{
    BoardModel model;
    explicit Column(bool fillsFirst = false, int columns = 1)
    {
        std::vector<BoardCell> tiles;
        for (int x = 0; x < columns; ++x)
            for (int z = 0; z < 4; ++z)
                tiles.push_back({x, z});
        model.SetTiles(tiles);
        for (int x = 0; x < columns; ++x)
        {
            const std::vector<BoardCell> line{{x, 3}, {x, 2}, {x, 1}, {x, 0}};
            model.AddCannon({x, 3}, line, fillsFirst, 20, 1.0f);
        }
    }
    // A one-cell kind whose rays end in the cells at these offsets.
    int Kind(std::vector<BoardCell> reaches)
    {
        const BoardCell pivot[] = {{0, 0}};
        return model.AddShape(pivot, reaches);
    }
};
} // namespace

TEST(BotBoardModel, AChargeIsWorthItsDamageOrItsShareOfTheFillPerTap)
{
    const struct
    {
        bool fillsFirst;
        int damage;
        float perTap;
    } cases[] = {
        {false, 0, 0.0f}, {false, 5, 5.0f},    {false, 30, 30.0f}, // every charge fires
        {true, 5, 1.25f}, {true, 7, 7 / 3.0f}, {true, 10, 5.0f},   // four, three, two taps fill 20
        {true, 19, 9.5f}, {true, 20, 20.0f},   {true, 25, 25.0f},  // one charge fills the bar
    };
    for (const auto& c : cases)
    {
        Column column(c.fillsFirst);
        EXPECT_FLOAT_EQ(column.model.ShotRate(0, c.damage), c.perTap)
            << c.damage << (c.fillsFirst ? " filling" : "");
    }
}

// Groups follow the rays one way; a cannon is charged only when the button touching it is in the group,
// with the values of the group's buttons on its line.
TEST(BotBoardModel, ATapChargesTheCannonsItsDirectedGroupTouches)
{
    Column board(false, 2);
    BoardModel& m = board.model;
    const int forward = board.Kind({{0, 1}});
    const int left = board.Kind({{-1, 0}});
    const int none = board.Kind({});
    const int back = m.AddButton(forward, 5, {0, 2}); // its ray reaches the front button
    const int front = m.AddButton(none, 10, {0, 3});  // touches the cannon of column 0
    const int side = m.AddButton(left, 20, {1, 2});   // column 1, reaching `back`; column 1's cannon
    const int lone = m.AddButton(none, 40, {0, 0});   // on column 0's line, reached by nothing
    ASSERT_GE(lone, 0);

    const struct
    {
        int tapped;
        std::vector<int> group;
        float worth;
    } cases[] = {
        {front, {front}, 10.0f},
        {back, {back, front}, 15.0f},
        {side, {side, back, front}, 15.0f}, // column 1's touching cell is empty; `side` is off column 0
        {lone, {lone}, 0.0f},               // not touching: the 40 on the line charges nothing
    };
    for (const auto& c : cases)
    {
        const auto group = m.GroupOf(c.tapped);
        EXPECT_EQ(std::vector<int>(group.begin(), group.end()), c.group) << "tapping " << c.tapped;
        EXPECT_FLOAT_EQ(m.TapValue(c.tapped), c.worth) << "tapping " << c.tapped;
    }

    // Weights scale a cannon's share; a lane that wants nothing adds nothing.
    m.SetWeight(0, 2.0f);
    EXPECT_FLOAT_EQ(m.TapValue(back), 30.0f);
    m.SetWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(m.TapValue(back), 0.0f);
}

TEST(BotBoardModel, AFootprintFitsOnFreeTilesAndHypotheticalButtonsLeaveNoTrace)
{
    Column board(false, 2);
    BoardModel& m = board.model;
    // Two cells wide, both rays forward.
    const BoardCell wideCells[] = {{0, 0}, {1, 0}};
    const BoardCell wideReaches[] = {{0, 1}, {1, 1}};
    const int wide = m.AddShape(wideCells, wideReaches);
    const int single = board.Kind({});
    const int placed = m.AddButton(single, 5, {0, 3});

    EXPECT_TRUE(m.Fits(wide, {0, 2}));
    EXPECT_FALSE(m.Fits(wide, {1, 2})) << "its second cell leaves the tiles";
    EXPECT_FALSE(m.Fits(wide, {0, 3})) << "its first cell is taken";
    EXPECT_TRUE(m.Fits(single, {0, 3}, placed)) << "a button may move onto its own cells";
    EXPECT_EQ(m.AddButton(wide, 20, {0, 3}), -1);

    // Best tap plus half the lanes' best taps: the lone front button gives 5 + 2.5.
    const float before = m.BoardValue();
    EXPECT_FLOAT_EQ(before, 5.0f + BoardModel::CoverageShare * 5.0f);
    ASSERT_GE(m.AddButton(wide, 20, {0, 2}), 0);
    // Behind it, the wide button reaches it: 20 + 5 into column 0 (column 1's touching cell is empty).
    EXPECT_FLOAT_EQ(m.BoardValue(), 25.0f + BoardModel::CoverageShare * 25.0f);
    m.RemoveLastButton();
    EXPECT_FLOAT_EQ(m.BoardValue(), before);
    EXPECT_TRUE(m.Fits(wide, {0, 2})) << "its cells are free again";

    m.Move(placed, {1, 3});
    EXPECT_TRUE(m.Fits(single, {0, 3}));
    EXPECT_FALSE(m.Fits(single, {1, 3}));
    EXPECT_FLOAT_EQ(m.BoardValue(), 5.0f + BoardModel::CoverageShare * 5.0f) << "now in front of column 1";
}

// The screen points a finger goes to, through a camera placed as the game's main camera is.
TEST(BotScreenTargets, WorldAndBoardPointsRoundTripThroughTheMainCamera)
{
    using Kestrune::App::ScreenTargets;
    Engine::Runtime runtime;
    runtime.Service<Engine::Input>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("S");
    Engine::SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 10, -8});
    eye.GetTransform().SetEulerAngles({40, 0, 0});
    eye.AddComponent<Engine::Camera>();

    for (const Engine::Vector3 world : {Engine::Vector3{0, 0, 0}, {-1, 0, 3}, {2.5f, 0, -2.5f}, {1, 0, 20}})
    {
        Engine::Vector2 screen;
        ASSERT_TRUE(ScreenTargets::TryGetWorldPoint(world, screen));
        EXPECT_TRUE(ScreenTargets::IsOnScreen(screen));
        Engine::Vector3 back;
        ASSERT_TRUE(ScreenTargets::TryGetBoardPoint(screen, back));
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, 0.0f, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
    Engine::Vector2 screen;
    EXPECT_FALSE(ScreenTargets::TryGetWorldPoint({0, 10, -20}, screen)) << "behind the camera";
    EXPECT_FALSE(ScreenTargets::TryGetObjectPoint(eye, screen))
        << "the camera's own position is not before it";

    // Looking up, the top of the screen never meets the board plane.
    eye.GetTransform().SetEulerAngles({-40, 0, 0});
    Engine::Vector3 none;
    EXPECT_FALSE(ScreenTargets::TryGetBoardPoint({540, 1900}, none));
}

TEST(BotScreenTargets, OnScreenMeansInsideTheMarginFromEveryEdge)
{
    using Kestrune::App::ScreenTargets;
    Engine::Runtime runtime;
    runtime.Service<Engine::Input>(); // 1080 x 1920
    const struct
    {
        Engine::Vector2 point;
        float margin;
        bool on;
    } cases[] = {
        {{0, 0}, 0, true},   {{1080, 1920}, 0, true}, {{-1, 500}, 0, false},   {{500, 1921}, 0, false},
        {{8, 500}, 8, true}, {{7, 500}, 8, false},    {{1072, 1912}, 8, true}, {{500, 1913}, 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenTargets::IsOnScreen(c.point, c.margin), c.on) << c.point.x << ", " << c.point.y;
}
