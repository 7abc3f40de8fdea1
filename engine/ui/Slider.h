#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine
{
class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle whose right anchor follows the
// value (left to right) and an optional handle, and set by pressing or dragging across the fill's
// parent rectangle (the slider's own rectangle when there is no fill). The value is always clamped
// to the range (a range whose maximum is below its minimum holds the minimum) and, with whole
// numbers, rounded to the nearest integer (halves away from zero). OnValueChanged fires only when
// the value really changes, with the new value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler
{
public:
    // The fill, anchored at its parent's left; its anchorMax.x becomes the normalised value.
    Ref<RectTransform> fillRect;
    // Optional; both its x anchors become the normalised value.
    Ref<RectTransform> handleRect;
    // Pointer input moves the value only while this and every canvas group above allow it.
    bool interactable = true;

    Event<float> OnValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    float Value() const { return _value; }
    // Where the value lies in the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;

    // Each setter re-clamps the value and fires OnValueChanged if that moves it. NaN is refused.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetWholeNumbers(bool wholeNumbers);
    void SetValue(float value);
    void SetNormalizedValue(float normalized);
    // Sets the value (clamped) and redraws without firing OnValueChanged.
    void SetValueWithoutNotify(float value);

    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    struct Registration;

    float Constrain(float value) const;
    void Apply(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};
} // namespace Engine
