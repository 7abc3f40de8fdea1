#pragma once

#include "engine/scene/Component.h"

namespace Kestrune::World
{
// Destroys its object a while after it was made: for one-off effects (a burst of particles) that a
// feedback player spawns from a template.
class EffectLifetime : public Engine::Component
{
public:
    // Scaled seconds.
    float lifetime = 1.0f;

protected:
    void OnFrame() override;

private:
    float _age = 0.0f;
};
} // namespace Kestrune::World
