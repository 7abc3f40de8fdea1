#include "app/GameHost.h"
#include "board/GridTile.h"
#include "board/SafeArea.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Result
{
    int code = -1;
    std::string out;
};

// Runs the real command with its output captured (standard error folded in).
Result RunCommand(const std::string& args)
{
    Result r;
    const std::string cmd = std::string(KESTRUNE_EXECUTABLE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Each test gets a fresh data folder, so saved progress never leaks from one run into another.
class GameScene : public testing::Test
{
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrune-game-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string DataDir() const { return (dir / "data").string(); }
    // Plays one of the scenarios beside this file, from the splash scene.
    Result Play(const std::string& scenario)
    {
        const std::string script = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/" + scenario;
        return RunCommand("run --data-dir " + DataDir() + " --script " + script);
    }
};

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
    for (const char* path : {"Board/PurchaseArea/Pad", "BattleArena/CannonLeft/Muzzle",
                             "BattleArena/CannonRight/Muzzle", "BattleArena/CannonMiddle/Body",
                             "BattleArena/BattleManagers/WaveSpawn"})
    {
        Engine::SceneObject* o = scenes.FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        corners(path, o->GetTransform().Position());
    }
    // The far end of the outer lanes, where the waves come up.
    const Engine::Vector3 spawn = scenes.FindObject("BattleArena/BattleManagers/WaveSpawn")->GetTransform().Position();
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
