/*
 * Poses a body part from its enemy's movement and health, independently of the walk itself. Each
 * frame measures the ground covered since the last one, then poses either a walk cycle or, once
 * the health is dead, a topple. Both start from the rest pose stored at start, so errors do not
 * add up. Damage messages start a colour flash, which the frame step times and which ends early on
 * death or disable.
 */
#include "battle/look/EnemyLook.h"

#include "battle/health/DamageResult.h"
#include "battle/health/Health.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Renderer.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<EnemyLook>("EnemyLook")
                              .Field("health", &EnemyLook::health)
                              .Field("animator", &EnemyLook::animator)
                              .Field("flashColor", &EnemyLook::flashColor)
                              .Field("flashSeconds", &EnemyLook::flashSeconds)
                              .Field("bobHeight", &EnemyLook::bobHeight)
                              .Field("stepsPerUnit", &EnemyLook::stepsPerUnit)
                              .Field("swayDegrees", &EnemyLook::swayDegrees)
                              .Field("toppleDegrees", &EnemyLook::toppleDegrees)
                              .Field("toppleSeconds", &EnemyLook::toppleSeconds)
                              .Field("pivot", &EnemyLook::pivot);

// A walk of more than this in one frame is a jump (a respawn), not a step.
constexpr float MaxStep = 1.0f;

// Movement is read from the parent, because the part's own position includes the bob and sway; a
// part without a parent stands in for itself.
const Engine::Transform* EnemyOf(const Engine::Transform& part)
{
    const Engine::Transform* parent = part.Parent();
    return parent ? parent : &part;
}
} // namespace

void EnemyLook::OnStart()
{
    const Engine::Transform& t = GetTransform();
    _restPosition = t.LocalPosition();
    _restRotation = t.LocalRotation();
    _lastPosition = EnemyOf(t)->Position();
    _started = true;
}

void EnemyLook::OnFrame()
{
    if (!_started) return;
    const float dt = Engine::Clock().DeltaTime();
    const Engine::Vector3 now = EnemyOf(GetTransform())->Position();
    // Height is left out, so only ground covered drives the steps.
    const Engine::Vector3 moved{now.x - _lastPosition.x, 0.0f, now.z - _lastPosition.z};
    _lastPosition = now;

    // The timer runs down only while a flash is held, as the token check comes first.
    if (_flashToken != 0 && ((_flashLeft -= dt) <= 0.0f || (health && !health->IsAlive()))) EndFlash();
    if (health && !health->IsAlive())
    {
        // Chosen while the topple is still at 0 and then kept, so a later animator state cannot
        // flip the fall midway.
        if (_topple == 0.0f) _toppleSign = animator && animator->IsInState("DieBackward") ? -1.0f : 1.0f;
        // With 0.4 s and a frame of 0.1 s this reaches 0.25, which eases to 1 - 0.75 x 0.75 =
        // 0.4375, or 35 of 80 degrees. A length of 0 or less falls at once and avoids the
        // division.
        _topple = toppleSeconds > 0.0f ? std::min(1.0f, _topple + dt / toppleSeconds) : 1.0f;
        // Ease out: fast at first, settling on the ground.
        const float eased = 1.0f - (1.0f - _topple) * (1.0f - _topple);
        Pose(0.0f, 0.0f, _toppleSign * toppleDegrees * eased);
        return;
    }
    // Lets a revived enemy stand up again and topple afresh at its next death.
    _topple = 0.0f;
    const float distance = moved.Magnitude();
    // One step is a phase of 1, and 2 is a full left and right cycle, so wrapping there causes no
    // jump. At 1.6 steps per unit, walking 0.3125 units from phase 0 gives 0.5, the top of a step.
    if (distance < MaxStep) _phase = std::fmod(_phase + distance * stepsPerUnit, 2.0f);
    const float wave = std::sin(_phase * Engine::Mathf::Pi);
    // The absolute value lifts the body on both steps, while the signed wave sways it to alternate
    // sides.
    Pose(bobHeight * std::fabs(wave), swayDegrees * wave, 0.0f);
}

bool EnemyLook::OnMessage(std::string_view message, const Engine::MessageArg& arg)
{
    if (message != Kestrune::Core::Health::OnDamageMessage) return false;
    // The pointer form of any_cast yields null for another type instead of throwing.
    const auto* result = std::any_cast<Kestrune::Core::DamageResult>(&arg);
    if (!result || result->IsDead || flashSeconds <= 0.0f) return true;
    // Returns the running flash's token before a new one replaces it; a hit during a flash
    // therefore restarts its time.
    EndFlash();
    if (Engine::Renderer* renderer = Owner().GetComponent<Engine::Renderer>())
    {
        _flashed = renderer;
        _flashToken = renderer->SetColorOverride(flashColor);
        _flashLeft = flashSeconds;
    }
    return true;
}

void EnemyLook::OnDisable()
{
    EndFlash();
}

void EnemyLook::EndFlash()
{
    // Token 0 means no flash is held, which makes repeated calls harmless.
    if (Engine::Renderer* renderer = _flashed.Get(); renderer && _flashToken != 0)
        renderer->ClearMaterialOverride(_flashToken);
    _flashed.Reset();
    _flashToken = 0;
}

void EnemyLook::Pose(float lift, float sway, float topple)
{
    Engine::Transform& t = GetTransform();
    // The enemy faces its walk along its forward (z) axis: a topple turns about its x axis, a sway
    // about z. A walking part only sways (the topple's turn is the identity then): one turn about z,
    // worked out here instead of two general turns and their product, each frame of every enemy.
    Engine::Quaternion turn;
    if (topple == 0.0f)
    {
        // A quaternion holds the sine and cosine of half the angle: a sway of 6 degrees uses 3.
        const float half = sway * Engine::Mathf::Deg2Rad * 0.5f;
        turn = {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }
    else
        turn = Engine::Quaternion::AngleAxis(topple, Engine::Vector3::Right()) *
               Engine::Quaternion::AngleAxis(sway, Engine::Vector3::Forward());
    const Engine::Vector3 rest{_restPosition.x, _restPosition.y + lift, _restPosition.z};
    // Turning the offset from the pivot keeps that point still while the part swings around it;
    // turning the rotation alone would spin the part about its own origin.
    t.SetLocalPosition(pivot + turn * (rest - pivot));
    t.SetLocalRotation(turn * _restRotation);
}
} // namespace Kestrune::World
