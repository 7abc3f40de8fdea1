#pragma once

#include "engine/pool/IPoolable.h"
#include "engine/scene/Component.h"

namespace Engine
{
// Hands a pooled object back to its pool a fixed time after each spawn: for effects that end on
// their own (an impact burst). The countdown starts when the component is enabled and again at each
// spawn; an object from no pool is deactivated when it ends.
class PoolLifetime : public Component, public IPoolable
{
public:
    // Seconds from spawn to despawn; editor-set.
    float lifetime = 1.0f;
    // true: real seconds, so the countdown runs while the game is paused.
    bool unscaledTime = false;

    // Seconds left before the despawn; 0 when no countdown runs.
    float Remaining() const { return _running ? _remaining : 0.0f; }

    void OnSpawned() override;
    void OnDespawned() override { _running = false; }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    float _remaining = 0.0f;
    bool _running = false;
};
} // namespace Engine
