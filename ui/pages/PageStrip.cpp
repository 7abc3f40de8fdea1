#include "ui/pages/PageStrip.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Loomwork::UI
{
float PageStrip::XPosOfPage(float pageWidth, int page)
{
    return -pageWidth * 0.5f - pageWidth * static_cast<float>(page - 1);
}

Engine::Vector2 PageStrip::DragTarget(Engine::Vector2 start, float dx, float pageWidth, int pageCount)
{
    const float lowest = -pageWidth * static_cast<float>(pageCount);
    return {std::clamp(start.x + dx, std::min(lowest, 0.0f), 0.0f), start.y};
}

int PageStrip::ReleasePage(float startX, float dx, float pageWidth, int pageCount)
{
    const float a = (startX + dx - pageWidth * 0.5f) / pageWidth;
    const float r = Engine::Mathf::RoundToEven(a);
    const float last = -static_cast<float>(std::max(pageCount, 1));
    // A non-finite a (no usable width) counts as the first page.
    const float clamped = std::isfinite(r) ? std::clamp(r, last, -1.0f) : -1.0f;
    return static_cast<int>(-clamped);
}

Engine::Vector2 PageStrip::SmoothDamp(Engine::Vector2 current, Engine::Vector2 target,
                                      Engine::Vector2& velocity, float smoothTime, float deltaTime)
{
    // A zero smoothing time (a frame of paused time) would divide by zero; it moves nothing anyway.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Engine::Vector2 change = current - target;
    const Engine::Vector2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Engine::Vector2 result = target + (change + temp) * k;
    // Past the target: the result lies on the far side of it from where the step began.
    const Engine::Vector2 toTarget = target - current;
    const Engine::Vector2 beyond = result - target;
    if (toTarget.x * beyond.x + toTarget.y * beyond.y > 0.0f)
    {
        result = target;
        velocity = {0.0f, 0.0f};
    }
    return result;
}

bool PageStrip::IsUsableWidth(float pageWidth)
{
    return std::isfinite(pageWidth) && pageWidth > 0.0f;
}
} // namespace Loomwork::UI
