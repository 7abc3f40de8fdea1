#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

namespace Engine
{
class Transform;
}

namespace Kestrune::World
{
// Turns a cannon's barrel (a part with no collider) towards the nearest living enemy ahead of the
// cannon, within a limit, and back to straight ahead when there is none. Shots keep flying along the
// muzzle's own axis: the turn is the cannon's look only.
class CannonLook : public Engine::Component
{
public:
    // The part that turns about its up axis.
    Engine::Ref<Engine::Transform> barrel;
    // Largest turn either way, degrees, and the fastest turn, degrees a second.
    float maxTurnDegrees = 25.0f;
    float turnSpeed = 120.0f;
    // Enemies farther ahead than this, world units, are not aimed at.
    float range = 30.0f;

    // The barrel's turn now, degrees (positive: towards +x).
    float TurnDegrees() const { return _turn; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // The turn that points at the nearest living enemy ahead; 0 when none.
    float WantedTurn() const;

    Engine::Quaternion _restRotation;
    float _turn = 0.0f;
    bool _started = false;
};
} // namespace Kestrune::World
