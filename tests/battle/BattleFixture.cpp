#include "tests/battle/BattleFixture.h"

#include "engine/core/FrameClock.h"

#include <cmath>
#include <fmt/format.h>

namespace BattleTesting
{
bool MessageRecorder::OnMessage(std::string_view message, const Engine::MessageArg& arg)
{
    std::string line = Owner().Name() + "." + std::string(message);
    if (const float* value = std::any_cast<float>(&arg)) line += fmt::format(" {:g}", *value);
    _journal.push_back(std::move(line));
    return true;
}

void ResetStatics()
{
    Loomwork::Core::GameStateEvent::Reset();
    Loomwork::Core::GameActionEvent::Reset();
    Kestrune::World::Enemy::OnAnyEnemyDie.Clear();
    Kestrune::World::Wave::OnAnyWaveDone.Clear();
}

BattleTest::BattleTest()
{
    ResetStatics();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
}

BattleTest::~BattleTest()
{
    ResetStatics();
}

Engine::SceneObject& BattleTest::Make(const std::string& name,
                                      const std::function<void(Engine::SceneObject&)>& build,
                                      Engine::SceneObject* parent)
{
    Engine::SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    o.SetActive(false);
    if (build) build(o);
    o.SetActive(true);
    return o;
}

Engine::Template BattleTest::LoadTemplate(const std::string& path)
{
    Engine::Template loaded;
    EXPECT_TRUE(assets.LoadTemplate(path, loaded)) << path;
    return loaded;
}

void BattleTest::Serve(const std::string& path, std::string json)
{
    assets.SetFileText(path, std::move(json));
}

void BattleTest::Step(int frames, float seconds)
{
    for (int i = 0; i < frames; ++i)
        runtime.StepFrame(seconds);
}

void BattleTest::StepSeconds(float seconds)
{
    Step(static_cast<int>(std::lround(seconds * 60.0f)));
}
} // namespace BattleTesting
