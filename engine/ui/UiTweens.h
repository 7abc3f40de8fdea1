#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenChannel.h"
#include "engine/tween/TweenHandle.h"

namespace Engine
{
class CanvasGroup;
class Graphic;
class RectTransform;

// Tween kinds of the interface, for the current runtime's tween engine. Each tween's kill target
// and owner is the component it animates (Tweens::Kill(&group) stops a fade).
class UiTweens
{
public:
    static const TweenChannel CanvasGroupAlpha;
    static const TweenChannel GraphicColor;
    static const TweenChannel SizeDelta;
    static const TweenChannel AnchoredPosition;
    static const TweenChannel AnchoredPositionX;
    static const TweenChannel AnchoredPositionY;
    // anchoredPosition (x, y) with the Transform's local z.
    static const TweenChannel AnchoredPosition3D;

    // Durations are seconds of scaled time unless the handle is given SetUnscaled(true).
    static TweenHandle Fade(CanvasGroup& group, float to, float duration);
    static TweenHandle ColorTo(Graphic& graphic, const Color& to, float duration);
    static TweenHandle SizeTo(RectTransform& rect, Vector2 to, float duration);
    static TweenHandle AnchorPosTo(RectTransform& rect, Vector2 to, float duration);
    static TweenHandle AnchorPosXTo(RectTransform& rect, float to, float duration);
    static TweenHandle AnchorPosYTo(RectTransform& rect, float to, float duration);
    static TweenHandle AnchorPos3DTo(RectTransform& rect, const Vector3& to, float duration);
};
} // namespace Engine
