#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "board/GridTile.h"
#include "board/SafeArea.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraProjection.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using Result = Testing::CommandResult;
using Testing::RunCommand;

// Each test gets a fresh data folder, so saved progress never leaks from one run into another.
class GameScene : public testing::Test
{
protected:
    Testing::TempFolder folder{"kestrune-game"};
    const std::filesystem::path& dir = folder.Path();
    std::string DataDir() const { return (dir / "data").string(); }
    // The money a player brings from earlier battles, as the game stores it.
    void StoreMoney(int amount) const
    {
        Engine::Storage storage;
        ASSERT_TRUE(storage.Open(DataDir()));
        storage.Saves().Save("CurrentWalletValueMoney", amount);
    }
    // Plays one of the scenarios beside this file, from the splash scene.
    Result Play(const std::string& scenario)
    {
        const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/" + scenario;
        return RunCommand("run --data-dir " + DataDir() + " --script " + script);
    }
};

// The DUMP lines of a run, parsed, in order.
std::vector<nlohmann::json> Dumps(const std::string& out)
{
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("DUMP ", 0) == 0) dumps.push_back(nlohmann::json::parse(line.substr(5)));
    return dumps;
}

// The dumps of objects with this name, in order.
std::vector<nlohmann::json> DumpsOf(const std::string& out, const std::string& name)
{
    std::vector<nlohmann::json> found;
    for (nlohmann::json& d : Dumps(out))
        if (d.value("name", "") == name) found.push_back(std::move(d));
    return found;
}

// The text of the first WorldText of a dumped object.
std::string TextOf(const nlohmann::json& dump)
{
    for (const auto& c : dump["components"])
        if (c["type"] == "WorldText") return c["fields"]["text"];
    return "";
}

// The dumped position on the board plane, rounded to hundredths: (x, z).
std::pair<float, float> CellOf(const nlohmann::json& dump)
{
    auto round = [](float v)
    { return static_cast<float>(static_cast<int>(v * 100 + (v < 0 ? -0.5f : 0.5f))) / 100; };
    return {round(dump["position"][0]), round(dump["position"][2])};
}

std::size_t Count(const std::string& out, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size()))
        ++n;
    return n;
}

const std::string InGameLine = "[I] New State => <color=White>InGame</Color>";
const std::string WinLine = "[I] New State => <color=White>Win</Color>";
const std::string LoseLine = "[I] New State => <color=White>Lose</Color>";
const std::string WaveDoneLine = "[I] Wave done";
const std::string WinGameLine = "[I] WIn Game ";
const std::string PurchaseLine = "[I] Clic";
const std::string PriceLabel = "Label"; // the pad's price label, Board/PurchaseArea/Pad/Visual/Body/Label
} // namespace

TEST_F(GameScene, MainCameraSeesEverySlotThePadTheCannonsAndTheLanes)
{
    Kestrune::App::GameHost host({KESTRUNE_ASSETS_DIR, DataDir()});
    ASSERT_TRUE(host.LoadFirstScene("Game"));
    host.StepFrame();
    Engine::SceneManager& scenes = host.Runtime().Scenes();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Vector2 screen = host.Runtime().Service<Engine::Input>().ScreenSize();
    ASSERT_EQ(screen.x, 1080.0f);
    ASSERT_EQ(screen.y, 1920.0f);

    // Every corner of a one-unit slot, and the points named below, must land on the screen.
    std::vector<std::pair<std::string, Engine::Vector3>> points;
    std::vector<Kestrune::Core::GridTile*> tiles;
    std::vector<Kestrune::Core::SafeArea*> areas;
    scenes.FindAll(tiles);
    scenes.FindAll(areas);
    EXPECT_EQ(tiles.size(), 12u);
    EXPECT_EQ(areas.size(), 4u);
    auto corners = [&](const std::string& what, const Engine::Vector3& c)
    {
        for (float dx : {-0.5f, 0.5f})
            for (float dz : {-0.5f, 0.5f})
                points.push_back({what, {c.x + dx, c.y, c.z + dz}});
    };
    for (auto* t : tiles)
        corners("tile " + t->Owner().Name(), t->Owner().GetTransform().Position());
    for (auto* a : areas)
        corners("safe area " + a->Owner().Name(), a->Owner().GetTransform().Position());
    for (const char* path :
         {"Board/PurchaseArea/Pad", "BattleArena/CannonLeft/Muzzle", "BattleArena/CannonRight/Muzzle",
          "BattleArena/CannonMiddle/Body", "BattleArena/BattleManagers/WaveSpawn"})
    {
        Engine::SceneObject* o = scenes.FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        corners(path, o->GetTransform().Position());
    }
    // The far end of the outer lanes, where the waves come up.
    const Engine::Vector3 spawn =
        scenes.FindObject("BattleArena/BattleManagers/WaveSpawn")->GetTransform().Position();
    points.push_back({"left lane end", {-1.5f, 0, spawn.z + 1}});
    points.push_back({"right lane end", {1.5f, 0, spawn.z + 1}});

    for (const auto& [what, p] : points)
    {
        const Engine::Vector3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f) << what;
        EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y)
            << what << " at (" << p.x << ", " << p.z << ") is drawn at (" << s.x << ", " << s.y << ")";
    }
}

// On the portrait 540 x 960 screen, in the main view and in the overhead view: the board lies in the
// lower third, the pad and the safe areas are on the screen above the first-steps caption, and no part
// of the heads-up display covers the lanes where enemies walk (from the spawn to the lose wall, an
// enemy's height above the ground, the outer lanes' edges).
TEST_F(GameScene, BothViewsKeepTheBoardLowAndTheHudOffTheLanes)
{
    Kestrune::App::GameHost host({KESTRUNE_ASSETS_DIR, DataDir()});
    const Engine::Vector2 screen{540.0f, 960.0f};
    host.Runtime().Service<Engine::Input>().SetScreenSize(static_cast<int>(screen.x),
                                                          static_cast<int>(screen.y));
    std::string error;
    const auto scenario =
        Kestrune::App::ParseScenario("{\"until_log\": \"PreGame\", \"max_seconds\": 10}\n"
                                     "{\"click\": \"Interface/Menus/Start/Play\"}\n{\"seconds\": 1}\n",
                                     "layout", error);
    ASSERT_TRUE(scenario) << error;
    ASSERT_TRUE(host.LoadFirstScene(""));
    ASSERT_EQ(Kestrune::App::ScenarioRunner(host).Run(*scenario), 0);
    Engine::SceneManager& scenes = host.Runtime().Scenes();

    std::vector<std::pair<std::string, Engine::UiRect>> hud;
    for (const char* path :
         {"Interface/Menus/Game/Money", "Interface/Menus/Game/Level", "Interface/Menus/Game/PauseButton",
          "BattleArena/BattleHud/WaveLabel", "BattleArena/BattleHud/WaveSlots"})
    {
        Engine::SceneObject* o = scenes.FindObject(path);
        ASSERT_TRUE(o && o->ActiveInHierarchy()) << path;
        hud.push_back({path, o->GetComponent<Engine::RectTransform>()->ScreenRect()});
    }
    Engine::SceneObject* caption = scenes.FindObject("FirstStepsHint/Caption");
    ASSERT_NE(caption, nullptr);
    const float captionTop = caption->GetComponent<Engine::RectTransform>()->ScreenRect().Max().y;

    std::vector<Kestrune::Core::GridTile*> tiles;
    std::vector<Kestrune::Core::SafeArea*> areas;
    scenes.FindAll(tiles);
    scenes.FindAll(areas);
    ASSERT_EQ(tiles.size(), 12u);
    const float spawn =
        scenes.FindObject("BattleArena/BattleManagers/WaveSpawn")->GetTransform().Position().z;
    const float wall = scenes.FindObject("BattleArena/LoseWall")->GetTransform().Position().z;
    const Engine::Vector3 pad = scenes.FindObject("Board/PurchaseArea/Pad")->GetTransform().Position();

    for (const char* view : {"MainView", "Board/TopCamera"})
    {
        SCOPED_TRACE(view);
        const Engine::Transform& pose = scenes.FindObject(view)->GetTransform();
        Engine::CameraProjection camera;
        camera.position = pose.Position();
        camera.rotation = pose.Rotation();
        camera.fieldOfView = Engine::Camera::Main()->fieldOfView;
        camera.screenSize = screen;
        auto at = [&](const Engine::Vector3& p)
        {
            const Engine::Vector3 s = camera.WorldToScreenPoint(p);
            return Engine::Vector2{s.x, s.y};
        };

        float tileY = 0;
        for (const auto* t : tiles)
            tileY += at(t->Owner().GetTransform().Position()).y / static_cast<float>(tiles.size());
        EXPECT_LT(tileY, screen.y / 3.0f) << "the board's middle, pixels from the bottom";

        std::vector<Engine::Vector3> slots{pad};
        for (const auto* a : areas)
            slots.push_back(a->Owner().GetTransform().Position());
        for (const Engine::Vector3& c : slots)
            for (float dx : {-0.5f, 0.5f})
                for (float dz : {-0.5f, 0.5f})
                {
                    const Engine::Vector2 s = at({c.x + dx, 0.0f, c.z + dz});
                    EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y > captionTop && s.y <= screen.y)
                        << "a corner of the slot at (" << c.x << ", " << c.z << ") is drawn at " << s.x
                        << ", " << s.y;
                }

        for (float x = -1.35f; x <= 1.36f; x += 0.27f)
            for (float z = wall; z <= spawn + 0.5f; z += 0.5f)
                for (float y : {0.0f, 1.2f})
                {
                    const Engine::Vector2 s = at({x, y, z});
                    for (const auto& [path, rect] : hud)
                        EXPECT_FALSE(rect.Contains(s))
                            << path << " covers the lane at (" << x << ", " << y << ", " << z << ")";
                }
    }
}

TEST_F(GameScene, DebugKeyStartsTheBattleAndTapsFirePooledProjectilesDownTheLane)
{
    const Result run = Play("game-win.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::size_t started = run.out.find(InGameLine);
    ASSERT_NE(started, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[I] Action => <color=White>StartGame</Color>", started), std::string::npos);
    EXPECT_GT(run.out.find(PurchaseLine), started) << "the first button is bought once the battle runs";

    // After a few taps on the button in front of the left cannon, some pooled projectile flies from
    // the muzzle (z = 4.55) down that lane, while the pool's unused copies wait switched off.
    const std::vector<nlohmann::json> pools = DumpsOf(run.out, "Projectiles");
    ASSERT_EQ(pools.size(), 1u);
    int flying = 0, idle = 0;
    for (const auto& p : pools[0]["children"])
    {
        if (p["name"] != "Projectile") continue;
        if (!p["active"])
        {
            ++idle;
            continue;
        }
        ++flying;
        EXPECT_FLOAT_EQ(p["position"][0].get<float>(), -1.0f) << p.dump();
        EXPECT_GE(p["position"][2].get<float>(), 4.5f) << p.dump();
        for (const auto& c : p["components"])
        {
            if (c["type"] == "Rigidbody")
            {
                EXPECT_GT(c["fields"]["velocity"][2].get<float>(), 0.0f) << p.dump();
            }
        }
    }
    EXPECT_GE(flying, 1);
    EXPECT_GE(idle, 1);
}

// Ninety taps at the fastest pace a tap can have (a finger-down frame, then a finger-up frame): the
// projectile pool holds every shot in flight, and a pool that grows says so once, not once a shot.
TEST_F(GameScene, FastTappingStaysInsideTheProjectilePoolAndAPoolWarnsOnce)
{
    const Result run = Play("game-fast-taps.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("ObjectPool 'Projectiles'"), std::string::npos) << run.out;
    std::map<std::string, int> growthLines;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("are in use; it grew to") != std::string::npos)
            ++growthLines[line.substr(0, line.find(':'))];
    for (const auto& [pool, count] : growthLines)
        EXPECT_EQ(count, 1) << pool;
}

// Taps on the pad where the interface covers it (the pause panel, the question popup's backdrop, the
// cover of a restart's reload) buy nothing; the same tap with nothing over the pad buys.
TEST_F(GameScene, TheInterfaceTakesTapsThatLandOnItAndALoadTakesEveryTap)
{
    const Result run = Play("game-panels.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(run.states.size(), 5u) << run.out;
    const char* moments[] = {"paused", "question up", "reload covering", "reloaded", "nothing over the pad"};
    for (std::size_t i = 0; i < run.states.size(); ++i)
    {
        SCOPED_TRACE(moments[i]);
        const nlohmann::json& s = run.states[i];
        const bool bought = i == 4;
        EXPECT_EQ(s["wallets"]["Money"]["amount"], bought ? 0 : 20);
        EXPECT_EQ(s["price"], bought ? 40 : 20);
        EXPECT_EQ(s["board"].size(), bought ? 1u : 0u);
    }
    EXPECT_EQ(run.out.find(PurchaseLine), run.out.rfind(PurchaseLine)) << "one purchase only";
}

TEST_F(GameScene, EveryWaveIsCalledWithTheNextWaveButtonAndTheLastOneWins)
{
    const Result run = Play("game-win.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Count(run.out, WaveDoneLine), 3u) << run.out;
    // The next-wave button is shown after each wave but the last, and the scenario clicks it.
    const std::vector<nlohmann::json> next = DumpsOf(run.out, "NextWaveButton");
    ASSERT_EQ(next.size(), 2u);
    for (const auto& d : next)
        EXPECT_TRUE(d["active"].get<bool>());

    std::size_t third = 0;
    for (int i = 0; i < 3; ++i)
        third = run.out.find(WaveDoneLine, third) + 1;
    const std::size_t winGame = run.out.find(WinGameLine);
    ASSERT_NE(winGame, std::string::npos) << run.out;
    EXPECT_GT(winGame, third) << "the win comes with the last wave's completion";
    const std::size_t won = run.out.find(WinLine);
    ASSERT_NE(won, std::string::npos) << run.out;
    EXPECT_GT(won, winGame);
    EXPECT_NE(run.out.find("[I] Win Level Level 1"), std::string::npos);
    EXPECT_EQ(run.out.find(LoseLine), std::string::npos);
}

TEST_F(GameScene, AnEnemyReachingTheWallLosesAnIdleGame)
{
    const Result run = Play("game-lose.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::size_t lost = run.out.find(LoseLine);
    ASSERT_NE(lost, std::string::npos) << run.out;
    EXPECT_GT(lost, run.out.find(InGameLine));
    EXPECT_NE(run.out.find("[I] Lose Level Level 1"), std::string::npos);
    EXPECT_EQ(Count(run.out, WaveDoneLine), 0u);
    EXPECT_EQ(run.out.find(WinLine), std::string::npos);

    // The lost game stops the enemies where they are: the same places one second later.
    const std::vector<nlohmann::json> wave = DumpsOf(run.out, "Wave1");
    ASSERT_EQ(wave.size(), 2u) << run.out;
    ASSERT_EQ(wave[0]["children"].size(), 3u);
    ASSERT_EQ(wave[1]["children"].size(), 3u);
    float nearest = 1e9f;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& before = wave[0]["children"][i];
        EXPECT_EQ(before["position"], wave[1]["children"][i]["position"]) << before["name"];
        nearest = std::min(nearest, before["position"][2].get<float>());
    }
    EXPECT_LT(nearest, 5.0f) << "the nearest enemy is at the wall (z = 4.25)";
}

// The wallet starts at 20 and keeps its amount from one run to the next in the same data folder; a
// won battle pays 64 (three waves of rewards). The pad scenario taps the pad four times at rising
// prices, so how many purchases go through tells what the kills paid.
// The balance a player brings from earlier battles decides how many purchases the pad makes.
TEST_F(GameScene, ThePadSellsAtRisingPricesWhileTheMoneyLasts)
{
    const struct
    {
        int money;
        std::vector<std::string> labels; // the pad's price before the start and after each tap
        std::size_t purchases;
    } cases[] = {
        {20, {"20$", "40$", "40$", "40$", "40$"}, 1},  // the start amount pays one
        {64, {"20$", "40$", "60$", "60$", "60$"}, 2},  // pays 20 and 40
        {152, {"20$", "40$", "60$", "80$", "80$"}, 3}, // pays 20, 40 and 60
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(DataDir());
        StoreMoney(c.money);
        const Result shop = Play("game-pad.jsonl");
        ASSERT_EQ(shop.code, 0) << shop.out;
        std::vector<std::string> labels;
        for (const auto& d : DumpsOf(shop.out, PriceLabel))
            labels.push_back(TextOf(d));
        EXPECT_EQ(labels, c.labels) << "with " << c.money;
        EXPECT_EQ(Count(shop.out, PurchaseLine), c.purchases) << "with " << c.money;
    }
}

// Quick drags (a few frames from lift to release) leave the lifted button far behind the finger: it
// lands on the tile under the finger, the one the drop names, not where it floated.
TEST_F(GameScene, AQuickDropLandsOnTheTileUnderTheFinger)
{
    const Result run = Play("game-fast-drop.jsonl");
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<nlohmann::json> button = DumpsOf(run.out, "Button0");
    ASSERT_EQ(button.size(), 3u) << run.out;
    const std::pair<float, float> cells[] = {{0, 3}, {0, 0}, {1, 3}};
    const char* tiles[] = {"Tile13", "Tile10", "Tile23"};
    std::size_t from = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const std::string drop = std::string("[I] PlayerController: drop on ") + tiles[i];
        from = run.out.find(drop, from);
        ASSERT_NE(from, std::string::npos) << drop << "\n" << run.out;
        EXPECT_EQ(CellOf(button[i]), cells[i]) << "dropped on " << tiles[i];
    }
}

// With three bought buttons in the safe areas (the money of earlier battles): the first goes in front of
// the middle cannon; the second is refused there (taken) and, still on its safe area, merges with the
// third; the merged button fits behind the first and is refused on the first's cell.
TEST_F(GameScene, DragsPlaceWhereTheFootprintFitsRefuseWhereItDoesNotAndMergeEqualButtons)
{
    StoreMoney(152);
    const Result shop = Play("game-drags.jsonl");
    ASSERT_EQ(shop.code, 0) << shop.out;
    ASSERT_EQ(Count(shop.out, PurchaseLine), 3u) << shop.out;

    const std::vector<nlohmann::json> first = DumpsOf(shop.out, "Button0");
    ASSERT_EQ(first.size(), 2u) << shop.out;
    EXPECT_EQ(CellOf(first[0]), (std::pair<float, float>{0, 3})) << "placed on Tile13";
    EXPECT_EQ(CellOf(first[1]), (std::pair<float, float>{0, 3})) << "a refused drop moves nothing";
    EXPECT_NE(shop.out.find("[I] PlayerController: drop on SafeArea2"), std::string::npos) << shop.out;

    const std::vector<nlohmann::json> merged = DumpsOf(shop.out, "Button1");
    ASSERT_EQ(merged.size(), 3u) << shop.out;
    for (const auto& d : merged)
        EXPECT_TRUE(d["active"].get<bool>());
    EXPECT_EQ(CellOf(merged[0]), (std::pair<float, float>{1.25f, -2.5f})) << "made on SafeArea2";
    EXPECT_EQ(CellOf(merged[1]), (std::pair<float, float>{0, 2})) << "placed on Tile12";
    EXPECT_EQ(CellOf(merged[2]), (std::pair<float, float>{0, 2})) << "refused on the taken Tile13";
}
