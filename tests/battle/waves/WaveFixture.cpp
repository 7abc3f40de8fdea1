/*
 * Supplies the wave tests with their data and their scene. The constructor serves JSON templates
 * whose waves refer to one foe template by path. MakeManagers then builds the managers on one
 * object, links them to the fixture's wallet and a spawn point, and records the wave events.
 * KillAll drives a wave to its end through damage.
 */
#include "tests/battle/waves/WaveFixture.h"

#include "battle/enemies/LevelManager.h"
#include "battle/health/Health.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

namespace BattleTesting
{
namespace
{
// An enemy of 10 hit points as a template file; waves place it.
constexpr const char* FoeTemplate =
    R"({"root": {"name": "Foe", "tag": "Enemy", "transform": {"rotation": [0, 180, 0]},
  "components": [
    {"type": "Rigidbody"},
    {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 0.8, 0], "radius": 0.35, "height": 1.6}},
    {"type": "Health", "fields": {"maxHealth": 10, "initHealth": 10}},
    {"type": "Enemy", "fields": {"reward": 4, "speed": 0, "capsuleCollider": "Foe"}}]}})";

// Builds a wave template with its foes one unit apart in x, starting at -1: three foes stand at
// -1, 0 and 1. Doubled braces in the format strings come out as single JSON braces.
std::string WaveJson(const std::string& name, int foes, bool extras = false)
{
    std::string children;
    for (int i = 0; i < foes; ++i)
        children += fmt::format(
            R"({}{{"template": "test/Foe.json", "name": "Foe{}", "transform": {{"position": [{}, 0, 0]}}}})",
            i ? ", " : "", i, i - 1);
    // This text is appended without formatting, hence its single braces. It opens with a comma, so
    // at least one foe must come before it, or the children array would not be valid JSON.
    if (extras)
        // A sleeping foe is not collected; the nested one is met depth first, before the last.
        children += R"(, {"template": "test/Foe.json", "name": "Asleep", "active": false},
                       {"name": "Group", "children": [{"template": "test/Foe.json", "name": "Nested"}]},
                       {"template": "test/Foe.json", "name": "Last"})";
    return fmt::format(
        R"({{"root": {{"name": "{}", "components": [{{"type": "Wave"}}], "children": [{}]}}}})", name,
        children);
}

} // namespace

WaveTest::WaveTest()
{
    Serve("test/Foe.json", FoeTemplate);
    Serve("test/Empty.json", WaveJson("Empty", 0));
    Serve("test/Sleepers.json",
          R"({"root": {"name": "Sleepers", "components": [{"type": "Wave"}], "children": [
             {"template": "test/Foe.json", "name": "Asleep", "active": false}]}})");
    for (int n = 1; n <= 3; ++n)
        Serve(fmt::format("test/Wave{}.json", n), WaveJson(fmt::format("Wave{}", n), n));
    Serve("test/Mixed.json", WaveJson("Mixed", 1, true));
}

void WaveTest::MakeManagers(const std::vector<std::string>& wavePaths, Engine::Vector3 spawn)
{
    Make("Managers",
         [&](Engine::SceneObject& o)
         {
             game = &o.AddComponent<Loomwork::Core::GameManager>();
             enemies = &o.AddComponent<Kestrune::World::EnemyManager>();
             enemies->moneyWallet = &wallet;
             waves = &o.AddComponent<Kestrune::World::WaveManager>();
             o.AddComponent<Kestrune::Core::LevelManager>();
             Engine::SceneObject& point = o.CreateChild("Spawn");
             point.GetTransform().SetPosition(spawn);
             waves->spawnPoint = &point.GetTransform();
             for (const std::string& path : wavePaths)
                 waves->waves.push_back(LoadTemplate(path));
         });
    // Subscribed after Make has returned, since its callback is what sets waves; an event raised
    // while the object is being built would not reach the journal.
    waves->OnWaveIndexChanged.Subscribe([this](int i)
                                        { journal.push_back(fmt::format("IndexChanged {}", i)); });
    waves->OnWaveStarted.Subscribe([this](Kestrune::World::Wave& w)
                                   { journal.push_back("Started " + w.Owner().Name()); });
    waves->OnWaveCompleted.Subscribe([this](Kestrune::World::Wave& w)
                                     { journal.push_back("Completed " + w.Owner().Name()); });
}

void WaveTest::KillAll(Kestrune::World::Wave& wave)
{
    // The list is taken once, so the deaths in the loop do not disturb the iteration. A hit of 100
    // is far above a foe's 10 hit points, so one per enemy is enough.
    const std::vector<Engine::Ref<Kestrune::World::Enemy>> alive = wave.AllAliveEnemies();
    for (const Engine::Ref<Kestrune::World::Enemy>& e : alive)
        e->Owner().GetComponent<Kestrune::Core::Health>()->Damage(Kestrune::Core::DamageData(100, nullptr));
}
} // namespace BattleTesting
