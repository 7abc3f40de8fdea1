#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class Image;
}

namespace Kestrune::World
{
class Wave;
}

namespace Kestrune::UI
{
// One wave's mark in the wave counter: waiting (not spawned yet), fighting (bound to its spawned wave)
// or done (the wave's last enemy died). The mark's image takes the colour of the state.
class WaveUISlot : public Engine::Component
{
public:
    enum class SlotState : std::int32_t
    {
        Waiting = 0,
        Fighting = 1,
        Done = 2
    };

    // Tinted with the colour of the state; editor-set, may be empty.
    Engine::Ref<Engine::Image> stateImage;
    Engine::Color waitingColor{0.55f, 0.55f, 0.55f, 1.0f};
    Engine::Color fightingColor{1.0f, 0.62f, 0.1f, 1.0f};
    Engine::Color doneColor{0.3f, 0.8f, 0.35f, 1.0f};

    // Binds the slot to a spawned wave and follows its OnWaveDone while enabled.
    void Setup(Kestrune::World::Wave& wave);
    // Shows the slot as done without a wave to follow (a wave finished while the counter was hidden).
    void ShowDone();
    // Waiting until Setup; then fighting until the wave is done.
    SlotState State() const;
    Kestrune::World::Wave* BoundWave() const { return _wave.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Redraw();

    Engine::Ref<Kestrune::World::Wave> _wave;
    Engine::Ref<Kestrune::World::Wave> _subscribed;
    std::uint64_t _doneSubscription = 0;
    bool _shownDone = false;
};
} // namespace Kestrune::UI
