/*
 * Connects interface components to the tween engine. Each channel joins a registered name to a
 * getter and a setter that work on an untyped pointer, and small cast helpers turn that pointer
 * back into the component. The starter functions hand a channel, its component, an end value and a
 * duration to Tweens::To and return its handle, so the animated values stay in the components and
 * nothing is stored here.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
namespace
{
// A static_cast from void* checks nothing and adjusts nothing, so the pointer must have been made
// from a CanvasGroup*. Pairing a channel with another component type would compile here and
// corrupt memory.
CanvasGroup& Group(void* t)
{
    return *static_cast<CanvasGroup*>(t);
}
const CanvasGroup& Group(const void* t)
{
    return *static_cast<const CanvasGroup*>(t);
}
// The pointer must have been a Graphic* when it became void*; ColorTo ensures the conversion from
// a derived component by taking a Graphic&.
Graphic& Paint(void* t)
{
    return *static_cast<Graphic*>(t);
}
const Graphic& Paint(const void* t)
{
    return *static_cast<const Graphic*>(t);
}
RectTransform& Box(void* t)
{
    return *static_cast<RectTransform*>(t);
}
const RectTransform& Box(const void* t)
{
    return *static_cast<const RectTransform*>(t);
}
} // namespace

const TweenChannel UiTweens::CanvasGroupAlpha{
    "CanvasGroup.alpha",
    [](const void* t) { return TweenValue(Group(t).alpha); },
    [](void* t, const TweenValue& v) { Group(t).alpha = v.AsFloat(); },
};

const TweenChannel UiTweens::GraphicColor{
    "Graphic.color",
    [](const void* t) { return TweenValue(Paint(t).color); },
    [](void* t, const TweenValue& v) { Paint(t).color = v.AsColor(); },
};

const TweenChannel UiTweens::SizeDelta{
    "RectTransform.sizeDelta",
    [](const void* t) { return TweenValue(Box(t).sizeDelta); },
    [](void* t, const TweenValue& v) { Box(t).sizeDelta = v.AsVector2(); },
};

const TweenChannel UiTweens::AnchoredPosition{
    "RectTransform.anchoredPosition",
    [](const void* t) { return TweenValue(Box(t).anchoredPosition); },
    [](void* t, const TweenValue& v) { Box(t).anchoredPosition = v.AsVector2(); },
};

// Writes x alone, so it can run beside a tween of y on the same rectangle. A tween of the whole
// anchoredPosition writes both axes and would overwrite this one.
const TweenChannel UiTweens::AnchoredPositionX{
    "RectTransform.anchoredPosition.x",
    [](const void* t) { return TweenValue(Box(t).anchoredPosition.x); },
    [](void* t, const TweenValue& v) { Box(t).anchoredPosition.x = v.AsFloat(); },
};

const TweenChannel UiTweens::AnchoredPositionY{
    "RectTransform.anchoredPosition.y",
    [](const void* t) { return TweenValue(Box(t).anchoredPosition.y); },
    [](void* t, const TweenValue& v) { Box(t).anchoredPosition.y = v.AsFloat(); },
};

const TweenChannel UiTweens::AnchoredPosition3D{
    "RectTransform.anchoredPosition3D",
    [](const void* t)
    {
        const RectTransform& r = Box(t);
        return TweenValue(
            Vector3{r.anchoredPosition.x, r.anchoredPosition.y, r.GetTransform().LocalPosition().z});
    },
    [](void* t, const TweenValue& v)
    {
        RectTransform& r = Box(t);
        const Vector3 p = v.AsVector3();
        r.anchoredPosition = {p.x, p.y};
        Transform& transform = r.GetTransform();
        // Local x and y are read back and kept; only z comes from the tween. With p = (10, 20, 5)
        // and a local position of (1, 2, 0), anchoredPosition becomes (10, 20) and the local
        // position (1, 2, 5).
        Vector3 local = transform.LocalPosition();
        local.z = p.z;
        transform.SetLocalPosition(local);
    },
};

// Only the end value is passed; the current alpha is reachable through the channel's getter.
TweenHandle UiTweens::Fade(CanvasGroup& group, float to, float duration)
{
    return Tweens::To(CanvasGroupAlpha, group, to, duration);
}
TweenHandle UiTweens::ColorTo(Graphic& graphic, const Color& to, float duration)
{
    return Tweens::To(GraphicColor, graphic, to, duration);
}
TweenHandle UiTweens::SizeTo(RectTransform& rect, Vector2 to, float duration)
{
    return Tweens::To(SizeDelta, rect, to, duration);
}
TweenHandle UiTweens::AnchorPosTo(RectTransform& rect, Vector2 to, float duration)
{
    return Tweens::To(AnchoredPosition, rect, to, duration);
}
TweenHandle UiTweens::AnchorPosXTo(RectTransform& rect, float to, float duration)
{
    return Tweens::To(AnchoredPositionX, rect, to, duration);
}
TweenHandle UiTweens::AnchorPosYTo(RectTransform& rect, float to, float duration)
{
    return Tweens::To(AnchoredPositionY, rect, to, duration);
}
TweenHandle UiTweens::AnchorPos3DTo(RectTransform& rect, const Vector3& to, float duration)
{
    return Tweens::To(AnchoredPosition3D, rect, to, duration);
}
} // namespace Engine
