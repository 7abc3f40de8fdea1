#include "engine/effects/FloatingNumber.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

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

void FloatingNumber::Show(float value, const Vector3& position)
{
    Show(value, position, prefix, suffix, color);
}

void FloatingNumber::Show(float value, const Vector3& position, std::string_view textBefore,
                          std::string_view textAfter, const Color& startColor)
{
    _value = value;
    _start = position;
    _startColor = startColor;
    _elapsed = 0.0f;
    _showing = true;

    const int digits = std::clamp(decimals, 0, 6);
    double shown = value;
    if (std::isfinite(shown))
    {
        const double scale = std::pow(10.0, digits);
        shown = std::round(shown * scale) / scale;
        // No "-0" for a small negative value rounded away.
        if (shown == 0.0) shown = 0.0;
    }
    const auto written =
        fmt::format_to_n(_text, MaximumTextLength, "{}{:.{}f}{}", textBefore, shown, digits, textAfter);
    _length = std::min<std::size_t>(written.size, MaximumTextLength);
    _text[_length] = '\0';
    Place();
}

float FloatingNumber::Progress() const
{
    if (!_showing) return _elapsed > 0.0f ? 1.0f : 0.0f;
    return duration > 0.0f ? std::clamp(_elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

Color FloatingNumber::CurrentColor() const
{
    const float t = Progress();
    const float from = std::clamp(fadeStart, 0.0f, 1.0f);
    float keep = 1.0f;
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
    const float rise = riseDistance * Easing::Evaluate(Ease::OutQuad, Progress());
    Owner().GetTransform().SetPosition(_start + Vector3{0.0f, rise, 0.0f});
}

void FloatingNumber::OnFrame()
{
    if (!_showing) return;
    const FrameClock& clock = Clock();
    _elapsed += unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    Place();
    if (_elapsed >= duration) Finish();
}

void FloatingNumber::Finish()
{
    _showing = false;
    const PooledObject* marker = Owner().GetComponentInParent<PooledObject>();
    ObjectPool* pool = marker ? marker->Pool() : nullptr;
    if (pool && pool->IsSpawned(marker->Owner()))
        pool->Despawn(marker->Owner());
    else
        Owner().SetActive(false);
}
} // namespace Engine
