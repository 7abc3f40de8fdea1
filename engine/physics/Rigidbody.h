#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class PhysicsWorld;

// A kinematic rigid body: each physics step moves its object by velocity times the step length. No
// gravity and no collision response; its colliders (on its object and children) take part in trigger
// entries as moving colliders.
class Rigidbody final : public Component
{
public:
    // World units per second.
    Vector3 velocity;

    ~Rigidbody() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr; // set while registered; the world outlives every scene of its runtime
    std::int32_t _slot = -1;
};
} // namespace Engine
