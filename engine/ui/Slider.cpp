/*
 * Keeps a number inside a range, mirrors it into the anchors of the fill and handle, and sets it
 * from pointer input. The public setters and the pointer path end in Apply, which constrains,
 * stores, redraws and then notifies. Values loaded from fields bypass Apply: OnCreate repairs them
 * without an event, and OnEnable draws them.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
// Nested so that it may name the private range fields.
struct Slider::Registration
{
    static const ComponentType<Slider> instance;
};
const ComponentType<Slider> Slider::Registration::instance =
    ComponentType<Slider>("Slider")
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);

float Slider::NormalizedValue() const
{
    const float span = _maxValue - _minValue;
    // Covers an empty or reversed range, and a NaN span from infinite bounds, before the division.
    if (!(span > 0.0f)) return 0.0f;
    return std::clamp((_value - _minValue) / span, 0.0f, 1.0f);
}

float Slider::Constrain(float value) const
{
    // A reversed range collapses to the minimum: with 5 and 2, both limits become 5.
    const float hi = _maxValue < _minValue ? _minValue : _maxValue;
    float v = value < _minValue ? _minValue : (value > hi ? hi : value);
    // With a range of 0.2 to 0.8, 0.3 rounds to 0, and the second clamp brings it back to 0.2.
    if (_wholeNumbers) v = std::round(v);
    // Rounding may leave a range whose bounds are not whole.
    return v < _minValue ? _minValue : (v > hi ? hi : v);
}

void Slider::Apply(float value, bool notify)
{
    const float v = Constrain(value);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    // Runs last, so listeners already see the new value and the moved anchors.
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float minValue)
{
    if (std::isnan(minValue))
    {
        Log::Warning("Slider on '" + Owner().Name() + "': the minimum must be a number");
        return;
    }
    _minValue = minValue;
    // Re-applies the current value to the new range: raising the minimum to 5 with the value at 3
    // moves it to 5 and fires.
    Apply(_value, true);
}

void Slider::SetMaxValue(float maxValue)
{
    if (std::isnan(maxValue))
    {
        Log::Warning("Slider on '" + Owner().Name() + "': the maximum must be a number");
        return;
    }
    _maxValue = maxValue;
    // A clamp is not undone by widening the range again: value 8 cut to 5 by a maximum of 5 stays
    // 5 when the maximum returns to 10.
    Apply(_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers)
{
    _wholeNumbers = wholeNumbers;
    Apply(_value, true);
}

void Slider::SetValue(float value)
{
    if (std::isnan(value))
    {
        Log::Warning("Slider on '" + Owner().Name() + "': the value must be a number");
        return;
    }
    Apply(value, true);
}

void Slider::SetNormalizedValue(float normalized)
{
    if (std::isnan(normalized))
    {
        Log::Warning("Slider on '" + Owner().Name() + "': the value must be a number");
        return;
    }
    // In a range of 10 to 30, 0.25 gives 15. Rounding to whole numbers, if set, follows in
    // Constrain.
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetValueWithoutNotify(float value)
{
    if (std::isnan(value)) return;
    Apply(value, false);
}

bool Slider::IsInteractable() const
{
    return interactable && CanvasGroup::AllowsInteraction(Owner());
}

void Slider::OnPointerDown(const PointerEventData& data)
{
    SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data)
{
    SetFromPointer(data);
}

void Slider::OnCreate()
{
    // The minimum is repaired first because the other two fall back to it.
    if (std::isnan(_minValue)) _minValue = 0.0f;
    if (std::isnan(_maxValue)) _maxValue = _minValue;
    if (std::isnan(_value)) _value = _minValue;
    // Values from a file are taken as they are, only brought into the range.
    _value = Constrain(_value);
}

void Slider::OnEnable()
{
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
    {
        // Only the x anchors are written, so the vertical layout and sizeDelta stay as set up.
        // With sizeDelta.x at 0, a value a quarter along a parent 200 wide makes the fill 50 wide.
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get())
    {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

void Slider::SetFromPointer(const PointerEventData& data)
{
    if (!IsInteractable()) return;
    // The track is the fill's parent; without a fill, the slider itself.
    const SceneObject* track = &Owner();
    // The fill's own rectangle changes with the value, so it could not serve as a fixed scale for
    // the pointer.
    if (RectTransform* fill = fillRect.Get(); fill && fill->Owner().Parent()) track = fill->Owner().Parent();
    const UiRect r = UiSpace::Of(*track).ScreenRect();
    // A track without width has no position to read and would divide by zero.
    if (!(r.width > 0.0f)) return;
    // A track starting at pixel 100 and 200 wide reads a pointer at 150 as 0.25; dragging past
    // either end holds that end's value.
    SetNormalizedValue((data.position.x - r.x) / r.width);
}
} // namespace Engine
