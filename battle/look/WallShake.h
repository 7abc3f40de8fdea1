#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine
{
class Transform;
}

namespace Kestrune::World
{
// Shakes the live camera for a moment when an enemy (a collider tagged "Enemy") enters the trigger
// volume on the same object, the lose wall. The shake moves the live virtual camera's object, a
// decaying swing with no random part, and puts it back where it was when it ends; it runs in real
// seconds, so it plays whatever the time scale.
class WallShake : public Engine::Component
{
public:
    static constexpr std::string_view EnemyTag = "Enemy";

    // Largest swing, world units; its length, seconds; swings a second.
    float amplitude = 0.25f;
    float duration = 0.4f;
    float frequency = 18.0f;

    bool IsShaking() const { return _elapsed >= 0.0f; }

protected:
    void OnTriggerEntered(Engine::Collider& other) override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Restore();

    Engine::Ref<Engine::Transform> _shaken;
    Engine::Vector3 _rest;
    float _elapsed = -1.0f;
};
} // namespace Kestrune::World
