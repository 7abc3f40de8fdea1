/*
 * Shows a number that rises and fades, driven by the time elapsed since Show. Show fixes the path,
 * formats the text into a fixed buffer and copies it to the label. OnFrame then advances the time
 * and calls Place, which derives position and colour from Progress. When the duration is over,
 * Finish returns the object to its pool or deactivates it. Show may be called again afterwards, as
 * it resets the time and the path.
 */
#include "engine/effects/FloatingNumber.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine
{
static const auto registration = ComponentType<FloatingNumber>("FloatingNumber")
                                     .Field("prefix", &FloatingNumber::prefix)
                                     .Field("suffix", &FloatingNumber::suffix)
                                     .Field("color", &FloatingNumber::color)
                                     .Field("decimals", &FloatingNumber::decimals)
                                     .Field("duration", &FloatingNumber::duration)
                                     .Field("riseDistance", &FloatingNumber::riseDistance)
                                     .Field("fadeStart", &FloatingNumber::fadeStart)
                                     .Field("unscaledTime", &FloatingNumber::unscaledTime);

void FloatingNumber::OnCreate()
{
    FindLabel();
}

void FloatingNumber::FindLabel()
{
    // Set before the search, so a missing label is warned about once and not looked for again on
    // later calls of Show.
    _labelSearched = true;
    WorldText* label = Owner().GetComponentInChildren<WorldText>(true);
    _label = label;
    if (!label)
    {
        Log::Warning("FloatingNumber on '" + Owner().Name() + "': it has no WorldText to show the number in");
        return;
    }
    // Room for the longest text at once, so showing a number never grows the label's string.
    label->text.reserve(MaximumTextLength);
}

void FloatingNumber::Show(float value, const Vector3& position)
{
    Show(value, position, prefix, suffix, color);
}

void FloatingNumber::Show(float value, const Vector3& position, std::string_view textBefore,
                          std::string_view textAfter, const Color& startColor)
{
    _value = value;
    // The path is worked out once, in the parent's frame, so each frame only sets a local position.
    const Transform* parent = Owner().GetTransform().Parent();
    // Both ends are converted to the parent's frame and then subtracted, so the rise still points
    // up in the world under a rotated or scaled parent.
    const Vector3 top = position + Vector3{0.0f, riseDistance, 0.0f};
    _localStart = parent ? parent->InverseTransformPoint(position) : position;
    _localRise = (parent ? parent->InverseTransformPoint(top) : top) - _localStart;
    _startColor = startColor;
    _elapsed = 0.0f;
    _showing = true;

    const int digits = std::clamp(decimals, 0, 6);
    double shown = value;
    if (std::isfinite(shown))
    {
        // Rounds halves away from zero before formatting: 2.5 with no decimals shows 3, where the
        // formatter alone would round to the even 2.
        const double scale = std::pow(10.0, digits);
        shown = std::round(shown * scale) / scale;
        // No "-0" for a small negative value rounded away.
        if (shown == 0.0) shown = 0.0;
    }
    const auto written =
        fmt::format_to_n(_text, MaximumTextLength, "{}{:.{}f}{}", textBefore, shown, digits, textAfter);
    // The reported size is that of the full text, even when it was cut, so it must be capped. The
    // buffer has one char more than the maximum, for the terminator.
    _length = std::min<std::size_t>(written.size, MaximumTextLength);
    _text[_length] = '\0';
    if (!_labelSearched) FindLabel();
    if (WorldText* label = _label.Get()) label->text.assign(_text, _length);
    // Places the number at once, so a reused object does not appear at the end of its last path
    // with alpha 0.
    Place();
}

float FloatingNumber::Progress() const
{
    // When idle, the elapsed time tells a number that has finished (1) from one that was never
    // shown (0).
    if (!_showing) return _elapsed > 0.0f ? 1.0f : 0.0f;
    return duration > 0.0f ? std::clamp(_elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

Color FloatingNumber::CurrentColor() const
{
    const float t = Progress();
    const float from = std::clamp(fadeStart, 0.0f, 1.0f);
    float keep = 1.0f;
    // With fadeStart 0.5, progress 0.75 keeps 1 - 0.25 / 0.5 = 0.5 of the alpha. Testing for the
    // end first also means a fadeStart of 1 never reaches the division by zero.
    if (t >= 1.0f)
        keep = 0.0f;
    else if (t > from)
        keep = 1.0f - (t - from) / (1.0f - from);
    Color c = _startColor;
    c.a *= keep;
    return c;
}

void FloatingNumber::Place()
{
    if (WorldText* label = _label.Get()) label->color = CurrentColor();
    Owner().GetTransform().SetLocalPosition(_localStart +
                                            _localRise * Easing::Evaluate(Ease::OutQuad, Progress()));
}

void FloatingNumber::OnFrame()
{
    if (!_showing) return;
    const FrameClock& clock = Clock();
    _elapsed += unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    Place();
    // Checked after Place, so the last update leaves the number at the top with alpha 0.
    if (_elapsed >= duration) Finish();
}

void FloatingNumber::Finish()
{
    _showing = false;
    // The pool marker may sit on a parent, so it is the marker's object that goes back to the
    // pool, not necessarily this one.
    const PooledObject* marker = Owner().GetComponentInParent<PooledObject>();
    ObjectPool* pool = marker ? marker->Pool() : nullptr;
    if (pool && pool->IsSpawned(marker->Owner()))
        pool->Despawn(marker->Owner());
    else
        Owner().SetActive(false);
}
} // namespace Engine
