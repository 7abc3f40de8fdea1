#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Loomwork::UI
{
// Wraps the engine Slider on its own object (added on creation when the object has none) and shows
// its value as a whole percentage of the maximum ("30%"): value / maximum x 100, rounded half away
// from zero; the minimum does not enter. Every slider change reaches UpdateValue through the virtual
// call, so a subclass's override hears each one. A maximum of 0 shows "0%".
class LwSlider : public Engine::Component
{
public:
    // Taken from the same object when empty.
    Engine::Ref<Engine::Slider> slider;
    // Optional; receives the percentage.
    Engine::Ref<Engine::Text> currentValueText;

    // The edit-time step (tooling): finds the slider when empty.
    virtual void OnValidate();

    // The text UpdateValue writes for `value` on a slider whose maximum is `maxValue`.
    static void FormatPercentage(float value, float maxValue, std::string& out);

protected:
    // Finds the slider and subscribes UpdateValue to its changes.
    void OnCreate() override;
    // UpdateValue with the slider's current value.
    void OnEnable() override;
    void OnDestroy() override;
    // Refreshes the percentage text.
    virtual void UpdateValue(float newValue);

private:
    Engine::Ref<Engine::Slider> _subscribed;
    Engine::Event<float>::Id _changedId = 0;
};
} // namespace Loomwork::UI
