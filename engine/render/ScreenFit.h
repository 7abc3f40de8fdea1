#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UiRect.h"

namespace Engine
{
// Maps the game's pixel space (the Input's screen size, origin bottom-left, y up) onto an output of
// another pixel size (origin top-left, y down), keeping the aspect: the game area is scaled to fit and
// centred, and what is left over is letterbox.
struct ScreenFit
{
    // Output pixels per game pixel.
    float scale = 1.0f;
    // Output pixels from the output's left and top edges to the game area.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The game's size, pixels (at least 1 each).
    Vector2 gameSize{1.0f, 1.0f};

    // The fit of `game` pixels into an output of `outputWidth` x `outputHeight` pixels; sizes below 1
    // are treated as 1.
    static ScreenFit Make(Vector2 game, int outputWidth, int outputHeight);

    // A game point (y up) in output pixels (y down).
    Vector2 ToOutput(Vector2 game) const
    {
        return {offsetX + game.x * scale, offsetY + (gameSize.y - game.y) * scale};
    }
    // A game rectangle (bottom-left corner and size) as an output rectangle (top-left corner and size).
    UiRect ToOutput(const UiRect& game) const
    {
        return {offsetX + game.x * scale, offsetY + (gameSize.y - game.y - game.height) * scale,
                game.width * scale, game.height * scale};
    }
    // The game area in output pixels (top-left corner and size).
    UiRect Area() const { return {offsetX, offsetY, gameSize.x * scale, gameSize.y * scale}; }
};
} // namespace Engine
