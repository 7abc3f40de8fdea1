#pragma once

#include "engine/math/Vector2.h"

namespace Engine
{
// A finger as the gesture layer tracks it, from its finger-down to its finger-up. Handlers receive a
// copy taken at the moment of the event; it does not follow the finger afterwards.
struct Finger
{
    int id = 0;
    // Screen pixels (origin bottom-left) where the finger went down.
    Vector2 startScreenPosition;
    // Screen pixels where the finger is now (where it lifted, in a finger-up).
    Vector2 screenPosition;
    // Unscaled seconds of the frame clock at the finger-down.
    double startTime = 0.0;
    // Unscaled seconds the finger has been held (up to its release, in a finger-up).
    float age = 0.0f;
    // Farthest the finger has been from its start, pixels.
    float maxDistance = 0.0f;
    // False in the finger-up and the tap or swipe that follow it.
    bool isDown = true;
    // Set in the finger-up of a finger that a Cancel let go (no tap or swipe follows).
    bool canceled = false;

    // Current minus start position, pixels (y > 0: the finger moved up the screen).
    Vector2 ScreenDelta() const { return screenPosition - startScreenPosition; }
};
} // namespace Engine
