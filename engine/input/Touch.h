#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>

namespace Engine
{
// A finger on the screen as Input sees it in the current frame.
struct Touch
{
    enum class Phase : std::uint8_t
    {
        // Went down this frame.
        Began,
        // Down, and moved this frame.
        Moved,
        // Down, and did not move this frame.
        Stationary,
        // Lifted this frame; the touch leaves the list at the next frame.
        Ended,
        // Let go by a Cancel this frame; leaves the list at the next frame.
        Canceled
    };

    int fingerId = 0;
    Phase phase = Phase::Began;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Where the finger went down, screen pixels.
    Vector2 startPosition;
    // Position change since the previous frame, pixels.
    Vector2 deltaPosition;
};
} // namespace Engine
