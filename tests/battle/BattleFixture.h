#pragma once

#include "battle/enemies/Enemy.h"
#include "battle/waves/Wave.h"
#include "core/GameStateEvent.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"

#include <any>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
class CapsuleCollider;
class Renderer;
} // namespace Engine

namespace Kestrune::Core
{
class Health;
}

namespace BattleTesting
{
// The parts of an enemy made by BattleTest::MakeEnemy.
struct EnemyParts
{
    Kestrune::World::Enemy* enemy = nullptr;
    Kestrune::Core::Health* health = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Renderer* renderer = nullptr;
    Engine::Renderer* bodyRenderer = nullptr;
    Engine::CapsuleCollider* capsule = nullptr;
    Engine::SceneObject& Object() const;
};

// How MakeEnemy builds an enemy.
struct EnemyOptions
{
    float health = 100.0f;
    int reward = 5;
    float speed = 2.0f;
    // World position of the enemy; it faces -z (towards the lose wall) unless turned otherwise
    // (degrees about y).
    Engine::Vector3 position = {0.0f, 0.0f, 0.0f};
    float facingDegrees = 180.0f;
};

// Writes "<object>.<message>" (and the float argument, if any) into a journal for every broadcast.
class MessageRecorder : public Engine::Component
{
public:
    explicit MessageRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    bool OnMessage(std::string_view message, const Engine::MessageArg& arg) override;

private:
    std::vector<std::string>& _journal;
};

// A runtime with one live scene, physics and tweens, the repository's assets folder, a log capture,
// and the static buses and class-wide events of the battle emptied before and after each test.
class BattleTest : public testing::Test
{
protected:
    BattleTest();
    ~BattleTest() override;

    // A new object, inactive so that fields can be set before its components are created; `build`
    // adds and sets them, then the object is activated. Null parent: a root of the scene.
    Engine::SceneObject& Make(const std::string& name, const std::function<void(Engine::SceneObject&)>& build,
                              Engine::SceneObject* parent = nullptr);
    // Loads a template from the assets folder (or from text given with Serve); fails the test if it
    // cannot be read.
    Engine::Template LoadTemplate(const std::string& path);
    // Serves `json` as the file at `path` of the assets database.
    void Serve(const std::string& path, std::string json);
    void Step(int frames = 1, float seconds = 1.0f / 60.0f);
    // Frames of 1/60 s until `seconds` have passed.
    void StepSeconds(float seconds);
    bool Logged(std::string_view text) const { return log.Contains(text); }
    // An enemy as the templates make one: a tagged trigger capsule with a rigid body, a health, an
    // animator declaring the four parameters, a renderer, and a body part with its own renderer.
    EnemyParts MakeEnemy(const std::string& name, const EnemyOptions& options = {},
                         Engine::SceneObject* parent = nullptr);

    Engine::Runtime runtime;
    Engine::PhysicsWorld& physics = runtime.Service<Engine::PhysicsWorld>();
    Engine::TweenEngine& tweens = runtime.Service<Engine::TweenEngine>();
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("Battle");
    Engine::LogCapture log;
    std::vector<std::string> journal;
};

// Clears the buses and class-wide events, which outlive runtimes.
void ResetStatics();
} // namespace BattleTesting
