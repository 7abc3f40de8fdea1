#pragma once

#include "engine/math/Vector2.h"

namespace Engine
{
class SceneObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom-left. The object
// pointers are valid during the call only; keep a Ref to hold on to one.
struct PointerEventData
{
    // Where the pointer is now.
    Vector2 position;
    // Where it went down (the current position when it is not pressed).
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    // The device's finger id (the mouse is finger 0).
    int fingerId = 0;
    // The element under the pointer for this event (null: none).
    SceneObject* hit = nullptr;
    // The element the press was made on (null while not pressed or pressed outside the interface).
    SceneObject* pressHit = nullptr;
    // The object receiving the drag, once a drag began.
    SceneObject* dragTarget = nullptr;
    bool dragging = false;
};
} // namespace Engine
