#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>

namespace Engine
{
class Animator;
class Renderer;
} // namespace Engine

namespace Kestrune::Core
{
class Health;
}

namespace Kestrune::World
{
// Moves an enemy's body part (a child of the enemy, no collider) so the character looks alive: a bob
// and a slight sway in step with the ground it walks, and after death a topple about its feet, forwards
// or backwards as the animator chose; a hit that does not kill flashes the part's renderer. Only
// the part moves; the enemy's object, its collider and its
// walk are untouched.
class EnemyLook : public Engine::Component
{
public:
    // The enemy's health; the look topples once it is dead.
    Engine::Ref<Kestrune::Core::Health> health;
    // Its animator: the "DieBackward" state topples backwards; null: forwards.
    Engine::Ref<Engine::Animator> animator;
    // The colour a surviving hit shows on the part's renderer (and the meshes drawn in its colour), and
    // for how long, seconds; 0 or less: no flash.
    Engine::Color flashColor = Engine::Color::White();
    float flashSeconds = 0.1f;
    // Highest lift of a step, world units, and steps per world unit walked.
    float bobHeight = 0.08f;
    float stepsPerUnit = 1.6f;
    // Side sway at the top of a step, degrees.
    float swayDegrees = 6.0f;
    // The topple: its angle, degrees, and its length, seconds.
    float toppleDegrees = 80.0f;
    float toppleSeconds = 0.4f;
    // The point the part topples about, in the enemy's space (its feet).
    Engine::Vector3 pivot;

    // 0 at rest, 1 fully toppled.
    float Topple() const { return _topple; }

    // "OnDamage" from the enemy's Health.
    bool OnMessage(std::string_view message, const Engine::MessageArg& arg) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Pose(float lift, float swayDegrees, float toppleDegrees);
    void EndFlash();

    Engine::Vector3 _restPosition;
    Engine::Quaternion _restRotation;
    Engine::Vector3 _lastPosition;
    float _phase = 0.0f;
    float _topple = 0.0f;
    float _toppleSign = 1.0f;
    bool _started = false;
    Engine::Ref<Engine::Renderer> _flashed;
    std::uint32_t _flashToken = 0;
    float _flashLeft = 0.0f;
};
} // namespace Kestrune::World
