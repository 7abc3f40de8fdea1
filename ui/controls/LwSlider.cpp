/*
 * Keeps a text in step with a slider. OnCreate finds or adds the slider and subscribes to it;
 * after that each change event and each enabling ends in UpdateValue, which formats the value into
 * the label. The subscribed slider is remembered apart from the public reference, so OnDestroy
 * detaches from the right one even if that reference was reassigned.
 */
#include "ui/controls/LwSlider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<LwSlider>("LwSlider")
                              .Field("slider", &LwSlider::slider)
                              .Field("currentValueText", &LwSlider::currentValueText);
} // namespace

void LwSlider::OnValidate()
{
    if (!slider) slider = Owner().GetComponent<Engine::Slider>();
}

void LwSlider::OnCreate()
{
    OnValidate();
    // From here on the slider is set; SaveValueSlider::OnCreate relies on this when it uses the
    // reference unchecked.
    if (!slider) slider = &Owner().AddComponent<Engine::Slider>();
    Engine::Slider* s = slider.Get();
    _subscribed = s;
    _changedId = s->OnValueChanged.Subscribe(
        [self = Engine::Ref<LwSlider>(this)](float value)
        {
            if (LwSlider* me = self.Get()) me->UpdateValue(value);
        });
}

void LwSlider::OnEnable()
{
    if (Engine::Slider* s = slider.Get()) UpdateValue(s->Value());
}

void LwSlider::OnDestroy()
{
    if (Engine::Slider* s = _subscribed.Get()) s->OnValueChanged.Unsubscribe(_changedId);
}

void LwSlider::FormatPercentage(float value, float maxValue, std::string& out)
{
    const double percentage = static_cast<double>(value) / static_cast<double>(maxValue) * 100.0;
    long whole = 0;
    constexpr double limit = static_cast<double>(std::numeric_limits<int>::max());
    // Keeps lround to finite, int-sized input: 0 / 0 gives NaN and 5 / 0 infinity, and both leave
    // whole at 0. A value of 1 with a maximum of 3 gives 33.33 and so 33.
    if (std::isfinite(percentage) && std::abs(percentage) < limit) whole = std::lround(percentage);
    // Written through a buffer, so a label that already holds a percentage is not reallocated.
    char buffer[24];
    // One byte is held back for the '%' appended below.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, whole);
    (void)error;
    *end++ = '%';
    out.assign(buffer, end);
}

void LwSlider::UpdateValue(float newValue)
{
    Engine::Text* label = currentValueText.Get();
    Engine::Slider* s = slider.Get();
    if (!label || !s) return;
    FormatPercentage(newValue, s->MaxValue(), label->text);
}
} // namespace Loomwork::UI
