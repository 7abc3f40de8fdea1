#pragma once

#include "engine/math/Vector3.h"

namespace Kestrune::Core
{
class IPlaceable;

// Something a resting finger can lift, drag and drop on a slot. Implemented by components only.
class IDraggable
{
public:
    virtual ~IDraggable() = default;
    // Lifts it; `mousePos` is the board-plane point where the finger went down. False refuses the drag.
    virtual bool StartDrag(const Engine::Vector3& mousePos) = 0;
    // Follows the finger, once a frame; `mouseDelta` is the finger's displacement on the board plane
    // since the drag began, world units.
    virtual void UpdateDrag(const Engine::Vector3& mouseDelta) = 0;
    // Drops it on a slot, or on nothing when `placeable` is null.
    virtual void PlaceOn(IPlaceable* placeable) = 0;
};
} // namespace Kestrune::Core
