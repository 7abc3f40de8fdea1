#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine
{
// The root of a screen-space interface: its children are laid out in canvas units against a
// reference resolution and drawn over the whole screen. The scale factor (screen pixels per canvas
// unit) matches the screen's width to the reference width when matchWidthOrHeight is 0, its height
// when 1, and blends the two logarithmically in between, so a portrait layout keeps its proportions
// across phones. A canvas below another canvas is an ordinary element of the outer one.
// Canvases draw in sortingOrder (higher on top); equal orders draw in the order they were enabled.
class Canvas : public Component
{
public:
    // Canvas units of the layout the interface was authored for.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0.0f;
    // Higher draws later, on top, and is hit first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size; 1 when the reference is not positive.
    float ScaleFactor() const;
    // The screen size, pixels (the runtime Input's).
    static Vector2 ScreenSize();
    // True when a canvas sits on an ancestor, so this one is part of that interface.
    bool IsNested() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable bool _warnedReference = false;
    // The last factor and what it was worked out from: the hit test and layout ask for it many times a
    // frame, and the logarithms cost more than comparing the inputs.
    mutable Vector2 _factorScreen;
    mutable Vector2 _factorReference;
    mutable float _factorMatch = 0.0f;
    mutable float _factor = 0.0f;
};
} // namespace Engine
