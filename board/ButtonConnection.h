#pragma once

#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace Kestrune::Core
{
class GameButton;

// A connection point of a game button, on the button or one of its children. Its forward axis points
// out of the button towards where a neighbour would sit.
class ButtonConnection : public Engine::Component
{
public:
    // Reach of the connection test, world units.
    static constexpr float TestDistance = 0.2f;
    // Reach of the neighbour search, world units.
    static constexpr float SearchDistance = 0.5f;

    // Whether a ray from here along the forward axis hits a collider of `mask` within TestDistance.
    bool HasConnection(Engine::LayerMask mask) const;
    // The button whose collider a ray from here along the forward axis hits first within
    // SearchDistance, among colliders of `mask`; false when the hit object carries no GameButton
    // (its parents are not searched) or nothing is hit. The pointer is for immediate use.
    bool TryGetConnectedButton(Engine::LayerMask mask, GameButton*& gameButton) const;
};
} // namespace Kestrune::Core
