#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine
{
class Image;
class RectTransform;
} // namespace Engine

namespace Kestrune::UI
{
// The battle's horizontal bar: a fill image inside a frame image, drawn by resizing the fill (a cannon's
// charge gauge, an enemy's health bar). Shows one value, nominally a fraction from 0 to 1. Sizes are the
// rectangles' sizeDelta, canvas units. Redrawn only when a value is set.
class CustomSlider : public Engine::Component
{
public:
    // Seconds an animated redraw takes.
    static constexpr float LerpDuration = 0.1f;

    // The bar's frame; never resized. Editor-set.
    Engine::Ref<Engine::Image> container;
    // The fill, a child of the frame anchored at its left. Editor-set.
    Engine::Ref<Engine::Image> fillImage;
    // true: size changes tween over LerpDuration real seconds from the fill's current width.
    bool useLerp = true;

    // The shown fraction, as last set (not clamped).
    float Value() const { return _value; }
    // Sets Value and redraws. Animated: width = min + clamp(value, 0, 1) x (max - min). Direct:
    // width = value x max, clamped to [min, max].
    void SetValue(float value);
    // Fill width at value 0 and at value 1, canvas units (read at creation).
    float MinSize() const { return _minSize; }
    float MaxSize() const { return _maxSize; }

protected:
    void OnCreate() override;

private:
    Engine::RectTransform* FillRect() const;
    void Redraw();

    Engine::Vector2 _containerSize;
    Engine::Vector2 _fillImageSize;
    float _minSize = 0.0f;
    float _maxSize = 0.0f;
    float _value = 0.0f;
};
} // namespace Kestrune::UI
