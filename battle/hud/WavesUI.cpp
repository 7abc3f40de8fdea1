/*
 * Shows the wave number as text and drives a row of slots from the wave manager's index event. The
 * first enable with a template makes the slots. Each enable then brings them up to date with waves
 * spawned while this object was not listening, and from there the event binds each new wave to its
 * slot. Disabling drops the event but keeps the slots, so they are reused.
 */
#include "battle/hud/WavesUI.h"

#include "battle/hud/WaveUISlot.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Kestrune::UI
{
namespace
{
const auto registration = Engine::ComponentType<WavesUI>("WavesUI")
                              .Field("slotPrefab", &WavesUI::slotPrefab)
                              .Field("waveText", &WavesUI::waveText);
} // namespace

using Kestrune::World::WaveManager;

std::string WavesUI::FormatWave(int index, int count)
{
    return "WAVE " + std::to_string(index + 1) + "/" + std::to_string(count);
}

void WavesUI::OnEnable()
{
    WaveManager* manager = WaveManager::Instance();
    if (!manager)
    {
        Engine::Log::Warning("WavesUI on \"" + Owner().Name() + "\": the scene has no WaveManager");
        return;
    }
    _waveManager = manager;
    _indexSubscription =
        manager->OnWaveIndexChanged.Subscribe([this](int index) { OnWaveIndexChanged(index); });
    MakeSlots();
    // Needs the slots from the step before, and fills in what the index event did not deliver
    // while unsubscribed.
    CatchUpSlots();
    // CurrentWaveIndex counts the waves spawned, one ahead of the wave being fought: show that wave.
    const int count = static_cast<int>(manager->Waves().size());
    // With five waves, an index of 0 shows "WAVE 1/5" and 3 shows "WAVE 3/5". With no waves the
    // bounds become -1 and 0, which keeps them in order for std::clamp and shows "WAVE 0/0".
    ShowWave(std::clamp(manager->CurrentWaveIndex() - 1, std::min(0, count - 1), std::max(0, count - 1)));
}

void WavesUI::OnDisable()
{
    if (WaveManager* manager = _waveManager.Get())
        manager->OnWaveIndexChanged.Unsubscribe(_indexSubscription);
    _waveManager.Reset();
    _indexSubscription = 0;
}

void WavesUI::OnWaveIndexChanged(int index)
{
    ShowWave(index);
    WaveManager* manager = _waveManager.Get();
    Kestrune::World::Wave* wave = manager ? manager->CurrentWave() : nullptr;
    // The event's index is used directly as the slot's position, without the minus one that
    // CurrentWaveIndex needs. Slots can be fewer than waves, hence the range check.
    if (wave && index >= 0 && index < static_cast<int>(_waveUISlots.size()))
        if (WaveUISlot* slot = _waveUISlots[static_cast<std::size_t>(index)].Get()) slot->Setup(*wave);
}

void WavesUI::MakeSlots()
{
    if (_slotsMade || !slotPrefab.IsSet()) return;
    // Set before cloning, so another enable never adds a second row, even if the template proves
    // unusable.
    _slotsMade = true;
    const std::size_t count = _waveManager ? _waveManager->Waves().size() : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        Engine::SceneObject* copy = slotPrefab.Clone(&Owner());
        WaveUISlot* slot = copy ? copy->GetComponent<WaveUISlot>() : nullptr;
        if (!slot)
        {
            Engine::Log::Warning("WavesUI: the slot template '" + slotPrefab.Path() + "' has no WaveUISlot");
            // The other copies would come from the same template, so trying them is pointless.
            return;
        }
        _waveUISlots.emplace_back(slot);
    }
}

void WavesUI::CatchUpSlots()
{
    // Waves spawned while the counter was hidden: the one in progress is the manager's current wave; the
    // ones before it were done, since the next wave is called only once the current one is done.
    WaveManager* manager = _waveManager.Get();
    if (!manager) return;
    const int spawned = std::min(manager->CurrentWaveIndex(), static_cast<int>(_waveUISlots.size()));
    for (int i = 0; i < spawned; ++i)
    {
        WaveUISlot* slot = _waveUISlots[static_cast<std::size_t>(i)].Get();
        // A bound slot already follows its wave and redraws itself when enabled.
        if (!slot || slot->BoundWave()) continue;
        // With three waves spawned, slots 0 and 1 show done and slot 2 is bound to the current
        // wave.
        if (i == manager->CurrentWaveIndex() - 1 && manager->CurrentWave())
            slot->Setup(*manager->CurrentWave());
        else
            slot->ShowDone();
    }
}

void WavesUI::ShowWave(int index)
{
    if (!waveText || !_waveManager) return;
    waveText->text = FormatWave(index, static_cast<int>(_waveManager->Waves().size()));
}
} // namespace Kestrune::UI
