// Pictures of the battle drawn by the GL renderer, in-process under a virtual display, checked where the
// scene says things are: the ground beside the board, the pads of the tiles, the lanes, the enemies'
// bodies, a merge's burst and a shot's muzzle flash. Set KESTRUNE_SHOT_DIR to keep the pictures there.
#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/SafeArea.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextCache.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Engine::Vector3;

namespace
{
struct Rgb
{
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// What an enemy kind's body looks like whatever the light: its strongest channels.
bool LooksLikeKind(const std::string& kind, const Rgb& c)
{
    if (kind.rfind("Grunt", 0) == 0) return c.g > c.r + 20 && c.g > c.b + 30;
    if (kind.rfind("Runner", 0) == 0) return c.r > c.b + 70 && c.g > c.b + 50;
    if (kind.rfind("Brute", 0) == 0) return c.b > c.g + 30 && c.r > c.g + 10;
    return false;
}

// The merge's sparks: pale gold.
bool Bright(const Rgb& c)
{
    return c.r > 235 && c.g > 200 && c.b > 90;
}

// The muzzle flash: a hot orange.
bool Fiery(const Rgb& c)
{
    return c.r > 220 && c.g > 90 && c.g < 215 && c.b < 130;
}

class BattleLook : public testing::Test
{
protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override
    {
        if (!Testing::VirtualDisplay::Ensure()) GTEST_SKIP() << "no display and no Xvfb";
        assetsDir = KESTRUNE_ASSETS_DIR;
    }

    // Starts the game on `assets` (the repository's unless a test copied its own).
    void Start()
    {
        host = std::make_unique<Kestrune::App::GameHost>(
            Kestrune::App::HostOptions{assetsDir.string(), (folder / "data").string()});
        host->Runtime().Service<Engine::Input>().SetScreenSize(Width, Height);
        ASSERT_TRUE(gl.CreateOffscreen(Width, Height)) << gl.FailureReason();
        renderer = std::make_unique<Engine::GlFrameRenderer>(gl);
        ASSERT_TRUE(renderer->Init(Engine::TextCache::FindDefaultFont()));
        ASSERT_TRUE(host->LoadFirstScene(""));
    }

    void Play(const std::string& steps)
    {
        std::string error;
        const auto scenario = Kestrune::App::ParseScenario(steps, "look", error);
        ASSERT_TRUE(scenario) << error;
        ASSERT_EQ(Kestrune::App::ScenarioRunner(*host).Run(*scenario), 0);
    }

    // Draws the current frame and reads it back; kept as NAME.png when KESTRUNE_SHOT_DIR is set.
    void Draw(const std::string& name)
    {
        renderer->Draw(host->Runtime(), Width, Height);
        ASSERT_TRUE(renderer->ReadPixels(pixels));
        if (const char* dir = std::getenv("KESTRUNE_SHOT_DIR"))
            Engine::SavePngRgba(pixels, Width, Height, (fs::path(dir) / (name + ".png")).string());
    }

    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Output pixel (origin top-left) where the main camera sees `world`.
    static std::pair<int, int> Pixel(const Vector3& world)
    {
        const Vector3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y)};
    }
    Rgb AtWorld(const Vector3& world) const
    {
        const auto [x, y] = Pixel(world);
        return At(x, y);
    }
    // Pixels within `radius` of where `world` is seen that pass `test`.
    int CountNear(const Vector3& world, int radius, const std::function<bool(const Rgb&)>& test) const
    {
        const auto [cx, cy] = Pixel(world);
        int n = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (test(At(x, y))) ++n;
        return n;
    }

    // Pixels within `radius` of where `world` is seen that changed much since `before` was drawn and
    // now pass `test`.
    int ChangedNear(const Vector3& world, int radius, const std::vector<std::uint8_t>& before,
                    const std::function<bool(const Rgb&)>& test) const
    {
        std::vector<std::uint8_t> now = pixels;
        const auto [cx, cy] = Pixel(world);
        int n = 0;
        for (int y = std::max(0, cy - radius); y <= std::min(Height - 1, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x <= std::min(Width - 1, cx + radius); ++x)
            {
                const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
                const int change = std::abs(now[i] - before[i]) + std::abs(now[i + 1] - before[i + 1]) +
                                   std::abs(now[i + 2] - before[i + 2]);
                if (change > 60 && test(At(x, y))) ++n;
            }
        return n;
    }

    Engine::SceneObject* Find(const std::string& path) const
    {
        return host->Runtime().Scenes().FindObject(path);
    }

    void AddMoney(int amount) const
    {
        Loomwork::Modules::WalletSystem::Wallet* money = nullptr;
        ASSERT_TRUE(
            Loomwork::Modules::WalletSystem::WalletsManager::Instance()->TryGetWallet("Money", money));
        money->Add(amount);
    }

    // The start menu has settled; then Play is clicked and the first wave has risen.
    static std::string Opening(double seconds)
    {
        return "{\"until_log\": \"New State => <color=White>PreGame</Color>\", \"max_seconds\": 20}\n"
               "{\"seconds\": 1}\n{\"click\": \"Interface/Menus/Start/Play\"}\n{\"seconds\": " +
               std::to_string(seconds) + "}\n";
    }

    // Enemies alive now, with the name of their template's kind.
    std::vector<const Kestrune::World::Enemy*> LivingEnemies() const
    {
        std::vector<const Kestrune::World::Enemy*> living;
        if (const auto* manager = Kestrune::World::EnemyManager::Instance())
            for (const auto& ref : manager->AllEnemies())
                if (const Kestrune::World::Enemy* e = ref.Get();
                    e && e->Owner().ActiveInHierarchy() && e->health && e->health->IsAlive())
                    living.push_back(e);
        return living;
    }

    static bool OnScreen(const Kestrune::World::Enemy& enemy)
    {
        const auto [x, y] = Pixel(enemy.GetTransform().Position() + Vector3{0, 0.55f, 0});
        return x >= 8 && y >= 8 && x < Width - 8 && y < Height - 8;
    }
    // Plays on until every living enemy walked into the picture (the view may start short of the
    // wave's spawn).
    void UntilEnemiesOnScreen(double maxSeconds)
    {
        for (double waited = 0; waited < maxSeconds; waited += 0.25)
        {
            const auto enemies = LivingEnemies();
            if (std::all_of(enemies.begin(), enemies.end(), [](const auto* e) { return OnScreen(*e); }))
                return;
            Play("{\"seconds\": 0.25}\n");
        }
        ADD_FAILURE() << "the enemies stayed out of the picture";
    }

    // Of the living enemies, those whose body colour shows where they stand.
    int EnemiesShown(const std::vector<const Kestrune::World::Enemy*>& enemies) const
    {
        int shown = 0;
        for (const Kestrune::World::Enemy* e : enemies)
        {
            const std::string kind = e->Owner().Name();
            const Vector3 at = e->GetTransform().Position() + Vector3{0, 0.55f, 0};
            if (CountNear(at, 8, [&](const Rgb& c) { return LooksLikeKind(kind, c); }) >= 4)
                ++shown;
            else
                std::printf("%s at z %.2f shows (%d, %d, %d)\n", kind.c_str(), e->GetTransform().Position().z,
                            AtWorld(at).r, AtWorld(at).g, AtWorld(at).b);
        }
        return shown;
    }

    void ExpectGroundBesideTheBoard() const
    {
        // Beside the board, where no pad, rock or tree stands, the ground's green shows, not the
        // renderer's grey-blue background.
        for (const Vector3 p : {Vector3{-2.0f, -0.16f, 1.5f}, Vector3{2.0f, -0.16f, 1.5f}})
        {
            const Rgb c = AtWorld(p);
            EXPECT_GT(c.g, c.r + 10) << "ground at x " << p.x << ": " << c;
            EXPECT_GT(c.g, c.b + 10) << "ground at x " << p.x << ": " << c;
        }
    }

    Testing::TempFolder folder{"kestrune-look"};
    fs::path assetsDir;
    std::unique_ptr<Kestrune::App::GameHost> host;
    Engine::GlContext gl;
    std::unique_ptr<Engine::GlFrameRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};
} // namespace

TEST_F(BattleLook, AtTheStartTheBoardStandsOnGroundBesideSandyLanesAndTheWaveShowsItsBodies)
{
    Start();
    Play(Opening(2.2));
    UntilEnemiesOnScreen(10);
    Draw("battle-start");
    ExpectGroundBesideTheBoard();

    int emptyTiles = 0;
    std::vector<Kestrune::Core::GridTile*> tiles;
    host->Runtime().Scenes().FindAll(tiles);
    ASSERT_EQ(tiles.size(), 12u);
    for (const Kestrune::Core::GridTile* tile : tiles)
    {
        if (tile->CurrentGameButton()) continue;
        ++emptyTiles;
        const Rgb c = AtWorld(tile->GetTransform().Position());
        EXPECT_GT(c.b, c.r + 15) << "a tile's pad is its cool lavender: " << c;
        EXPECT_GT(c.b, c.g + 15) << c;
    }
    EXPECT_GE(emptyTiles, 8);

    const Rgb lane = AtWorld({0, 0, 12});
    EXPECT_GT(lane.r, lane.b + 30) << "the lane's sand: " << lane;

    const auto enemies = LivingEnemies();
    ASSERT_GE(enemies.size(), 3u);
    EXPECT_EQ(EnemiesShown(enemies), static_cast<int>(enemies.size()));
}

TEST_F(BattleLook, ABusyBattleShowsEveryKindOfEnemyItsOwnColour)
{
    // A copy of the assets whose first wave holds 24 enemies of the three kinds, eight rows of three
    // lanes.
    assetsDir = folder / "assets";
    fs::copy(KESTRUNE_ASSETS_DIR, assetsDir, fs::copy_options::recursive);
    nlohmann::json wave = {{"root", {{"name", "Wave1"}, {"components", {{{"type", "Wave"}}}}}}};
    nlohmann::json& children = wave["root"]["children"] = nlohmann::json::array();
    const char* kinds[] = {"Grunt", "Runner", "Brute"};
    for (int row = 0; row < 8; ++row)
        for (int lane = 0; lane < 3; ++lane)
        {
            const std::string kind = kinds[(row + lane) % 3];
            children.push_back({{"template", "templates/battle/enemies/" + kind + ".json"},
                                {"name", kind + std::to_string(row * 3 + lane)},
                                {"transform", {{"position", {lane - 1.0, 0.0, -6.5 - 0.6 * row}}}}});
        }
    std::ofstream(assetsDir / "templates/battle/waves/Wave1.json") << wave.dump(2);

    Start();
    Play(Opening(2.2));
    UntilEnemiesOnScreen(10);
    Draw("battle-busy");
    const auto enemies = LivingEnemies();
    ASSERT_GE(enemies.size(), 20u);
    // Rows stand close: a few bodies may hide behind the heads in front of them.
    EXPECT_GE(EnemiesShown(enemies), static_cast<int>(enemies.size()) * 3 / 4);
    ExpectGroundBesideTheBoard();
}

TEST_F(BattleLook, AMergeBurstsOnTheAreaAndATapFlashesAtTheMuzzle)
{
    Start();
    // The wave's start turns the overhead view on; a flick up brings back the main view, which shows
    // the safe areas.
    Play(Opening(0.5) + "{\"swipe\": [0, 300]}\n{\"seconds\": 0.5}\n");
    AddMoney(1000);
    Play("{\"tap\": \"Board/PurchaseArea/Pad\"}\n{\"frames\": 20}\n{\"tap\": \"Board/PurchaseArea/Pad\"}\n"
         "{\"seconds\": 1}\n");
    const Vector3 area = Find("Board/PurchaseArea/SafeArea0")->GetTransform().Position();
    Draw("merge-before");
    const std::vector<std::uint8_t> beforeMerge = pixels;

    Play("{\"drag\": \"Board/PurchaseArea/SafeArea1\", \"to\": \"Board/PurchaseArea/SafeArea0\", "
         "\"seconds\": 0.5}\n{\"frames\": 3}\n");
    const auto* merged = Find("Board/PurchaseArea/SafeArea0")->GetComponent<Kestrune::Core::SafeArea>();
    ASSERT_TRUE(merged && merged->CurrentGameButton());
    ASSERT_EQ(merged->CurrentGameButton()->ButtonIndex(), 1);
    Draw("merge");
    EXPECT_GT(ChangedNear(area + Vector3{0, 0.5f, 0}, 50, beforeMerge, Bright), 30) << "the merge's sparks";
    // The merged button wears the next value's colour (sky blue).
    EXPECT_GE(CountNear(area + Vector3{0, 0.1f, 0}, 12, [](const Rgb& c) { return c.b > c.r + 50; }), 20);

    // Onto the tile before the middle cannon, and a tap: it fires at once.
    // The lifted button trails the finger; a slow drag lets it catch up before the drop.
    Play("{\"drag\": \"Board/PurchaseArea/SafeArea0\", \"to\": \"Board/Tiles/Tile13\", \"seconds\": 3.0}\n"
         "{\"seconds\": 1}\n");
    const Vector3 muzzle = Find("BattleArena/CannonMiddle/Muzzle")->GetTransform().Position();
    const auto* tile = Find("Board/Tiles/Tile13")->GetComponent<Kestrune::Core::GridTile>();
    ASSERT_TRUE(tile->CurrentGameButton());
    ASSERT_NEAR(tile->CurrentGameButton()->GetTransform().Position().z, 3.0f, 1e-4f)
        << "the button stands before the cannon";
    Draw("shot-before");
    const std::vector<std::uint8_t> beforeShot = pixels;
    Play("{\"tap\": \"Button1\"}\n{\"frames\": 3}\n");
    Draw("shot");
    EXPECT_GT(ChangedNear(muzzle, 30, beforeShot, Fiery), 40) << "the muzzle flash";
}
