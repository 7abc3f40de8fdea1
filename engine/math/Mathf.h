#pragma once

#include <algorithm>
#include <cmath>

namespace Engine::Mathf
{
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi)
{
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline bool Approximately(float a, float b, float tolerance = 1e-5f)
{
    return std::fabs(a - b) <= tolerance;
}

// Rounds to the nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundToEven(float v)
{
    return std::nearbyint(v);
}

// Critically damped spring towards target; velocity is carried between calls (units per second).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);

// Shortest signed difference between two angles, in degrees, in (-180, 180].
float DeltaAngle(float from, float to);
} // namespace Engine::Mathf
