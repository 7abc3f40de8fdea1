/*
 * Starts a camera swing on a trigger hit and plays it out over the following frames.
 * OnTriggerEntered stores the live camera's transform and rest position, OnFrame places the camera
 * relative to that rest, and Restore ends the shake from OnFrame or OnDisable. A non-negative
 * _elapsed is what marks a shake as running.
 */
#include "battle/look/WallShake.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<WallShake>("WallShake")
                              .Field("amplitude", &WallShake::amplitude)
                              .Field("duration", &WallShake::duration)
                              .Field("frequency", &WallShake::frequency);
} // namespace

void WallShake::OnTriggerEntered(Engine::Collider& other)
{
    // A hit during a shake is ignored: starting over would store a displaced position as _rest,
    // and the camera would settle away from its place.
    if (!other.Owner().CompareTag(EnemyTag) || IsShaking() || duration <= 0.0f) return;
    const Engine::CameraDirector* director = Engine::Runtime::Current().TryService<Engine::CameraDirector>();
    Engine::VirtualCamera* live = director ? director->Live() : nullptr;
    if (!live) return;
    _shaken = &live->GetTransform();
    _rest = _shaken->LocalPosition();
    _elapsed = 0.0f;
}

void WallShake::OnFrame()
{
    if (!IsShaking()) return;
    Engine::Transform* t = _shaken.Get();
    _elapsed += Engine::Clock().UnscaledDeltaTime();
    // The shake also ends early if the camera's object has been freed meanwhile.
    if (!t || _elapsed >= duration)
    {
        Restore();
        return;
    }
    // Falls linearly from 1 to 0: with the default fields, 0.1 s in, fade is 0.75 and the sideways
    // swing at most 0.1875.
    const float fade = 1.0f - _elapsed / duration;
    const float angle = _elapsed * frequency * 2.0f * Engine::Mathf::Pi;
    // Two swings a little out of step, so the camera does not just slide along a line.
    const Engine::Vector3 offset{std::sin(angle), std::sin(angle * 1.3f + 1.0f) * 0.6f, 0.0f};
    t->SetLocalPosition(_rest + offset * (amplitude * fade));
}

void WallShake::OnDisable()
{
    Restore();
}

void WallShake::Restore()
{
    // The position goes back before _elapsed turns negative, because IsShaking reads that field.
    if (Engine::Transform* t = _shaken.Get(); t && IsShaking()) t->SetLocalPosition(_rest);
    _shaken.Reset();
    _elapsed = -1.0f;
}
} // namespace Kestrune::World
