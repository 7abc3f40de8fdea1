#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Kestrune::Core
{
class Health;
}

namespace Kestrune::UI
{
class CustomSlider;

// The health bar over one enemy: follows the health's ratio from its first frame and hides itself for
// good at the enemy's death. It subscribes only before its first frame.
class EnemyUI : public Engine::Component
{
public:
    // The health followed; taken before the first frame from the bar's object or the nearest above it.
    Engine::Ref<Kestrune::Core::Health> health;
    Engine::Ref<CustomSlider> customSlider;

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void Redraw();

    Engine::Ref<Kestrune::Core::Health> _subscribed;
    std::uint64_t _changedSubscription = 0;
    std::uint64_t _dieSubscription = 0;
};
} // namespace Kestrune::UI
