#pragma once

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Text;
}

namespace Kestrune::World
{
class WaveManager;
}

namespace Kestrune::UI
{
class WaveUISlot;

// The wave counter, "WAVE 2/5" during the second of five waves, and one slot per wave showing whether it
// waits, fights or is done. Shown again after being hidden, it reads the wave in progress.
class WavesUI : public Engine::Component
{
public:
    // Template of one wave's slot (its root carries a WaveUISlot); copies go below this object, one per
    // wave, at the first enable. May be unset: no slots.
    Engine::Template slotPrefab;
    Engine::Ref<Engine::Text> waveText;

    // "WAVE {index + 1}/{count}".
    static std::string FormatWave(int index, int count);
    // The slots made, in wave order.
    const std::vector<Engine::Ref<WaveUISlot>>& Slots() const { return _waveUISlots; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWaveIndexChanged(int index);
    void MakeSlots();
    void CatchUpSlots();
    void ShowWave(int index);

    Engine::Ref<Kestrune::World::WaveManager> _waveManager;
    std::vector<Engine::Ref<WaveUISlot>> _waveUISlots;
    std::uint64_t _indexSubscription = 0;
    bool _slotsMade = false;
};
} // namespace Kestrune::UI
