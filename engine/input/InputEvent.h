#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace Engine
{
// One thing that happened on a device, as the window or the scenario runner reports it. Positions
// are screen pixels with the origin at the bottom-left corner, x to the right and y up.
struct InputEvent
{
    enum class Type : std::uint8_t
    {
        // A finger (or the mouse's primary button, finger 0) touches the screen at `position`.
        PointerDown,
        // The pointer moves to `position`; for a finger that is not down this is a hover.
        PointerMove,
        // A finger lifts at `position`.
        PointerUp,
        KeyDown,
        KeyUp,
        // The screen is now `width` x `height` pixels.
        Resize,
        // Everything held is let go without completing (focus loss): fingers end as cancelled.
        Cancel
    };

    Type type = Type::PointerMove;
    Key key = Key::None;
    // Set by Input on the PointerUp records that a Cancel produced.
    bool canceled = false;
    // Any value the device uses; the mouse is finger 0.
    int fingerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Pixels; Resize only.
    int width = 0;
    int height = 0;

    static InputEvent PointerDown(Vector2 screen, int finger = 0)
    {
        return Pointer(Type::PointerDown, screen, finger);
    }
    static InputEvent PointerMove(Vector2 screen, int finger = 0)
    {
        return Pointer(Type::PointerMove, screen, finger);
    }
    static InputEvent PointerUp(Vector2 screen, int finger = 0)
    {
        return Pointer(Type::PointerUp, screen, finger);
    }
    static InputEvent KeyDown(Key k) { return Keyboard(Type::KeyDown, k); }
    static InputEvent KeyUp(Key k) { return Keyboard(Type::KeyUp, k); }
    static InputEvent Resize(int w, int h)
    {
        InputEvent e;
        e.type = Type::Resize;
        e.width = w;
        e.height = h;
        return e;
    }
    static InputEvent CancelAll()
    {
        InputEvent e;
        e.type = Type::Cancel;
        return e;
    }

private:
    static InputEvent Pointer(Type t, Vector2 screen, int finger)
    {
        InputEvent e;
        e.type = t;
        e.position = screen;
        e.fingerId = finger;
        return e;
    }
    static InputEvent Keyboard(Type t, Key k)
    {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
};
} // namespace Engine
