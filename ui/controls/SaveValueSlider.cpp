/*
 * Ties a slider to a stored float in both directions: creation and enabling carry the range and
 * value into the slider, and UpdateValue carries slider changes back.
 */
#include "ui/controls/SaveValueSlider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
const auto registration = Engine::ComponentType<SaveValueSlider>("SaveValueSlider")
                              .Field("slider", &SaveValueSlider::slider)
                              .Field("currentValueText", &SaveValueSlider::currentValueText)
                              .Field("saveValueFloat", &SaveValueSlider::saveValueFloat);
} // namespace

void SaveValueSlider::OnCreate()
{
    LwSlider::OnCreate();
    if (!saveValueFloat)
    {
        Engine::Log::Warning("SaveValueSlider on '" + Owner().Name() + "' has no setting; it keeps nothing");
        return;
    }
    Engine::Slider* s = slider.Get();
    // The base OnCreate has already subscribed UpdateValue, so a change event raised by either
    // limit setter arrives there; the flag lets it refresh the text without writing the setting.
    _takingRange = true;
    s->SetMinValue(saveValueFloat->MinValue());
    s->SetMaxValue(saveValueFloat->MaxValue());
    _takingRange = false;
}

void SaveValueSlider::OnEnable()
{
    if (!saveValueFloat)
    {
        LwSlider::OnEnable();
        return;
    }
    const float value = saveValueFloat->CurrentValue();
    slider->SetValue(value);
    // Called directly as well, so the text is refreshed even if the slider already held this value
    // and raised no event.
    UpdateValue(value);
}

void SaveValueSlider::UpdateValue(float newValue)
{
    LwSlider::UpdateValue(newValue);
    if (saveValueFloat && !_takingRange) saveValueFloat->SetValue(slider->Value());
}
} // namespace Loomwork::Modules::SaveValueSystem
