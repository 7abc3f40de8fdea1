/*
 * Colours an image by the progress of one wave. The state is worked out afresh at each redraw from
 * the bound wave and the done flag, so no stored state can go stale. Binding, enabling and the
 * wave's done event lead to a redraw, and the subscription is held only while the slot is enabled.
 */
#include "battle/hud/WaveUISlot.h"

#include "battle/waves/Wave.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Kestrune::UI
{
namespace
{
const auto registration = Engine::ComponentType<WaveUISlot>("WaveUISlot")
                              .Field("stateImage", &WaveUISlot::stateImage)
                              .Field("waitingColor", &WaveUISlot::waitingColor)
                              .Field("fightingColor", &WaveUISlot::fightingColor)
                              .Field("doneColor", &WaveUISlot::doneColor);
} // namespace

void WaveUISlot::Setup(Kestrune::World::Wave& wave)
{
    // Subscribe does nothing while a subscription is held, so without this a second Setup would
    // keep following the old wave.
    Unsubscribe();
    _wave = &wave;
    _shownDone = false;
    // A disabled slot only remembers the wave; OnEnable subscribes to it later.
    if (IsActiveAndEnabled()) Subscribe();
    Redraw();
}

void WaveUISlot::ShowDone()
{
    _shownDone = true;
    Redraw();
}

WaveUISlot::SlotState WaveUISlot::State() const
{
    // The flag wins over the bound wave until the next Setup clears it.
    if (_shownDone) return SlotState::Done;
    const Kestrune::World::Wave* wave = _wave.Get();
    if (!wave) return SlotState::Waiting;
    return wave->IsDone() ? SlotState::Done : SlotState::Fighting;
}

void WaveUISlot::OnEnable()
{
    Subscribe();
    // The wave may have ended while the slot was hidden.
    Redraw();
}

void WaveUISlot::OnDisable()
{
    Unsubscribe();
}

void WaveUISlot::Subscribe()
{
    Kestrune::World::Wave* wave = _wave.Get();
    // Setup and OnEnable both come here; a second subscription would overwrite the first one's id,
    // which could then not be returned.
    if (!wave || _subscribed) return;
    _subscribed = wave;
    _doneSubscription = wave->OnWaveDone.Subscribe([this] { Redraw(); });
}

void WaveUISlot::Unsubscribe()
{
    if (Kestrune::World::Wave* wave = _subscribed.Get()) wave->OnWaveDone.Unsubscribe(_doneSubscription);
    _subscribed.Reset();
    _doneSubscription = 0;
}

void WaveUISlot::Redraw()
{
    Engine::Image* image = stateImage.Get();
    if (!image) return;
    switch (State())
    {
    case SlotState::Waiting:
        image->color = waitingColor;
        break;
    case SlotState::Fighting:
        image->color = fightingColor;
        break;
    case SlotState::Done:
        image->color = doneColor;
        break;
    }
}
} // namespace Kestrune::UI
