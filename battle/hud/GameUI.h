#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class Button;
}

namespace Kestrune::World
{
class Wave;
class WaveManager;
} // namespace Kestrune::World

namespace Kestrune::UI
{
// The game screen's next-wave button: shown when a wave with a successor is done, hidden again by its
// own click, which spawns exactly one wave.
class GameUI : public Engine::Component
{
public:
    // Expected hidden when the scene starts; editor-set.
    Engine::Ref<Engine::Button> nextWaveButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWaveCompleted();
    void OnNextWaveClicked();

    Engine::Ref<Kestrune::World::WaveManager> _waveManager;
    Engine::Ref<Engine::Button> _button;
    std::uint64_t _completedSubscription = 0;
    std::uint64_t _clickSubscription = 0;
};
} // namespace Kestrune::UI
