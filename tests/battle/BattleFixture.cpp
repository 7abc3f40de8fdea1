/*
 * Builds the world the battle tests run in and the helpers that drive it. Make and MakeEnemy
 * assemble objects in the one scene while they are inactive, LoadTemplate and Serve work on the
 * same asset database, and Step and StepSeconds advance the runtime frame by frame. Static events
 * are emptied at both ends of a test, so handlers left by one test cannot fire in the next.
 */
#include "tests/battle/BattleFixture.h"

#include "battle/enemies/EnemyBody.h"
#include "battle/health/Health.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Renderer.h"
#include "engine/core/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <fmt/format.h>

namespace BattleTesting
{
bool MessageRecorder::OnMessage(std::string_view message, const Engine::MessageArg& arg)
{
    std::string line = Owner().Name() + "." + std::string(message);
    // The pointer form of any_cast gives null instead of throwing when the argument is empty or of
    // another type, so such a message is logged by name alone. With {:g}, 25.0f is written as "
    // 25".
    if (const float* value = std::any_cast<float>(&arg)) line += fmt::format(" {:g}", *value);
    _journal.push_back(std::move(line));
    return true;
}

// Needs `enemy` to be set, as MakeEnemy does, and the enemy to be still alive.
Engine::SceneObject& EnemyParts::Object() const
{
    return enemy->Owner();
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
    // The destructor body runs before the members are destroyed, so the static events are emptied
    // while the runtime and its scene still exist.
    ResetStatics();
}

Engine::SceneObject& BattleTest::Make(const std::string& name,
                                      const std::function<void(Engine::SceneObject&)>& build,
                                      Engine::SceneObject* parent)
{
    Engine::SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    o.SetActive(false);
    // An empty std::function throws when called, so a null `build` gives a bare object instead.
    if (build) build(o);
    o.SetActive(true);
    return o;
}

Engine::Template BattleTest::LoadTemplate(const std::string& path)
{
    Engine::Template loaded;
    // Marks where the log stood, so that a failure quotes the lines added by this load and not
    // earlier ones.
    const std::size_t firstLine = log.Lines().size();
    if (!assets.LoadTemplate(path, loaded))
    {
        std::string errors;
        for (std::size_t i = firstLine; i < log.Lines().size(); ++i)
            errors += "\n" + log.Lines()[i].text;
        // ADD_FAILURE records the failure but does not leave the function, so the caller carries
        // on with `loaded` as it is.
        ADD_FAILURE() << "could not load " << path << errors;
    }
    return loaded;
}

void BattleTest::Serve(const std::string& path, std::string json)
{
    assets.SetFileText(path, std::move(json));
}

EnemyParts BattleTest::MakeEnemy(const std::string& name, const EnemyOptions& options,
                                 Engine::SceneObject* parent)
{
    EnemyParts parts;
    // Make runs the lambda before it returns, so capturing locals by reference is fine and `parts`
    // is filled by the time it is returned. Its pointers do not own what they point to.
    Make(
        name,
        [&](Engine::SceneObject& o)
        {
            o.SetTag("Enemy");
            o.GetTransform().SetPosition(options.position);
            o.GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, options.facingDegrees, 0.0f));
            auto& rb = o.AddComponent<Engine::Rigidbody>();
            parts.capsule = &o.AddComponent<Engine::CapsuleCollider>();
            parts.capsule->isTrigger = true;
            parts.capsule->center = {0.0f, 0.8f, 0.0f};
            parts.capsule->radius = 0.35f;
            parts.capsule->height = 1.6f;
            parts.health = &o.AddComponent<Kestrune::Core::Health>();
            // The chained assignment keeps both health fields equal, whatever the options ask for.
            parts.health->maxHealth = parts.health->initHealth = options.health;
            parts.renderer = &o.AddComponent<Engine::Renderer>();
            parts.renderer->material = {"Alive", Engine::Color::White()};
            parts.animator = &o.AddComponent<Engine::Animator>();
            using Type = Engine::AnimatorParameter::Type;
            parts.animator->parameters = {{"Speed", Type::Float, 0.0f},
                                          {"Damage", Type::Trigger, 0.0f},
                                          {"Die", Type::Trigger, 0.0f},
                                          {"AnimationCount", Type::Integer, 0.0f}};
            parts.enemy = &o.AddComponent<Kestrune::World::Enemy>();
            parts.enemy->reward = options.reward;
            parts.enemy->speed = options.speed;
            parts.enemy->rb = &rb;
            parts.enemy->capsuleCollider = parts.capsule;
            parts.enemy->skinnedMeshRenderer = parts.renderer;
            // The death materials of the enemy and its body have different names, so a test can
            // tell which of the two a renderer was given.
            parts.enemy->dieMaterial = {"Dead", Engine::Color::Black()};
            parts.enemy->animator = parts.animator;
            Engine::SceneObject& body = o.CreateChild("Body");
            parts.bodyRenderer = &body.AddComponent<Engine::Renderer>();
            auto& enemyBody = body.AddComponent<Kestrune::World::EnemyBody>();
            enemyBody.skinnedMeshRenderer = parts.bodyRenderer;
            enemyBody.dieMaterial = {"BodyDead", Engine::Color::Black()};
        },
        parent);
    return parts;
}

void BattleTest::Step(int frames, float seconds)
{
    for (int i = 0; i < frames; ++i)
        runtime.StepFrame(seconds);
}

void BattleTest::StepSeconds(float seconds)
{
    // Rounds to the nearest frame, because a product slightly under a whole number would lose a
    // frame if truncated. 0.5 s gives 30 frames, 0.02 s gives 1 (from 1.2), and less than half a
    // frame gives none.
    Step(static_cast<int>(std::lround(seconds * 60.0f)));
}
} // namespace BattleTesting
