#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace Engine
{
// Ease curves of the Penner family. A curve maps the linear progress t in [0, 1] to an eased
// progress; every curve gives 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot in between).
enum class Ease : std::uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing
{
public:
    // The ease of a tween that was given none.
    static constexpr Ease Default = Ease::OutQuad;
    static constexpr int Count = static_cast<int>(Ease::InOutBounce) + 1;

    // Eased progress for linear progress t; t is clamped to [0, 1] first. Always inlined: it is the
    // inner step of the tween update.
    [[gnu::always_inline]] static inline float Evaluate(Ease ease, float t);
    // "OutQuad" and its kin, exactly as the enumerators are spelled; false (and `out` untouched) otherwise.
    static bool TryParse(std::string_view name, Ease& out);
    // The enumerator's name; "Linear" for a value outside the enumeration.
    static std::string_view Name(Ease ease);

private:
    static float OutBounce(float t);
};

// Defined here so the tween update can inline the common curves.
inline float Easing::OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float Easing::Evaluate(Ease ease, float t)
{
    constexpr float pi = 3.14159265358979323846f;
    constexpr float back = 1.70158f;           // overshoot of the Back curves (about 10 %)
    constexpr float backInOut = back * 1.525f; // the same overshoot for each half of InOutBack
    constexpr float elastic = 2.0f * pi / 3.0f;
    constexpr float elasticInOut = 2.0f * pi / 4.5f;
    // Also catches NaN, which would otherwise leak into the property.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * pi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic:
    {
        const float u = 1.0f - t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart:
    {
        const float u = 1.0f - t;
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint:
    {
        const float u = 1.0f - t;
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
        return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case Ease::InOutBack:
    {
        if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((backInOut + 1.0f) * 2.0f * t - backInOut) * 0.5f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((backInOut + 1.0f) * u + backInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * elastic);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * elastic) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * elasticInOut)) * 0.5f
                   : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * elasticInOut) * 0.5f +
                         1.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}
} // namespace Engine
