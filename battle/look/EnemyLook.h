#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine
{
class Animator;
class FeedbackPlayer;
} // namespace Engine

namespace Kestrune::Core
{
class Health;
}

namespace Kestrune::World
{
// Moves an enemy's body part (a child of the enemy, no collider) so the character looks alive: a bob
// and a slight sway in step with the ground it walks, and after death a topple about its feet, forwards
// or backwards as the animator chose; a hit that does not kill plays the hit feedbacks (a flash). Only
// the part moves; the enemy's object, its collider and its
// walk are untouched.
class EnemyLook : public Engine::Component
{
public:
    // The enemy's health; the look topples once it is dead.
    Engine::Ref<Kestrune::Core::Health> health;
    // Its animator: the "DieBackward" state topples backwards; null: forwards.
    Engine::Ref<Engine::Animator> animator;
    // Played on each hit the enemy survives; may be null.
    Engine::Ref<Engine::FeedbackPlayer> hitFeedbacks;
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

private:
    void Pose(float lift, float swayDegrees, float toppleDegrees);

    Engine::Vector3 _restPosition;
    Engine::Quaternion _restRotation;
    Engine::Vector3 _lastPosition;
    float _phase = 0.0f;
    float _topple = 0.0f;
    float _toppleSign = 1.0f;
    bool _started = false;
};
} // namespace Kestrune::World
