/*
 * Turns a fraction into the width of a fill rectangle. Creation reads both authored rectangles and
 * derives the narrowest and widest fill; after that, setting a value leads to one redraw, which
 * either starts a short size tween or writes the width at once. The height stays as read at
 * creation, and a later change of the frame's size is not picked up.
 */
#include "battle/hud/CustomSlider.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

namespace Kestrune::UI
{
namespace
{
const auto registration = Engine::ComponentType<CustomSlider>("CustomSlider")
                              .Field("container", &CustomSlider::container)
                              .Field("fillImage", &CustomSlider::fillImage)
                              .Field("useLerp", &CustomSlider::useLerp);

Engine::RectTransform* RectOf(const Engine::Ref<Engine::Image>& image)
{
    return image ? image->Owner().GetComponent<Engine::RectTransform>() : nullptr;
}
} // namespace

void CustomSlider::OnCreate()
{
    const Engine::RectTransform* frame = RectOf(container);
    const Engine::RectTransform* fill = RectOf(fillImage);
    if (!frame || !fill)
    {
        Engine::Log::Warning("CustomSlider on \"" + Owner().Name() +
                             "\": the container or the fill image has no rectangle; the bar is not drawn");
        return;
    }
    _containerSize = frame->sizeDelta;
    _fillImageSize = fill->sizeDelta;
    // The authored width counts as empty, so with a fill 20 wide, inset 5 in a frame 200 wide, the
    // range is 20 to 190.
    _minSize = fill->sizeDelta.x;
    // The fill's left inset is mirrored on the right.
    _maxSize = frame->sizeDelta.x - 2.0f * fill->anchoredPosition.x;
}

Engine::RectTransform* CustomSlider::FillRect() const
{
    return RectOf(fillImage);
}

void CustomSlider::SetValue(float value)
{
    _value = value;
    Redraw();
}

void CustomSlider::Redraw()
{
    Engine::RectTransform* fill = FillRect();
    if (!fill) return;
    // NaN would otherwise reach the rectangle; it draws as empty.
    const float value = _value == _value ? _value : 0.0f;
    if (useLerp)
    {
        // Without this, an earlier tween still running would write the same size as the new one.
        Engine::Tweens::Kill(fill, false);
        const float c = std::clamp(value, 0.0f, 1.0f);
        // In a range of 20 to 190, 0.5 gives 20 + 0.5 x 170 = 105.
        const Engine::Vector2 size{_minSize + c * (_maxSize - _minSize), _fillImageSize.y};
        // An interface animation: it runs on real time, so a paused game still shows its last change.
        Engine::UiTweens::SizeTo(*fill, size, LerpDuration).SetUnscaled(true);
        return;
    }
    // Scales the full width, not the range: with 20 to 190, 0.5 gives 95, and 0.05 gives 9.5,
    // raised to 20. The bounds are sorted because std::clamp needs the lower one first.
    const float width =
        std::clamp(value * _maxSize, std::min(_minSize, _maxSize), std::max(_minSize, _maxSize));
    fill->sizeDelta = {width, _fillImageSize.y};
}
} // namespace Kestrune::UI
