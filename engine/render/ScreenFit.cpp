/*
 * Works out the scale and margins that centre the game area in an output.
 */
#include "engine/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
ScreenFit ScreenFit::Make(Vector2 game, int outputWidth, int outputHeight)
{
    ScreenFit fit;
    const auto safe = [](float v) { return std::isfinite(v) ? std::max(v, 1.0f) : 1.0f; };
    fit.gameSize = {safe(game.x), safe(game.y)};
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // The tighter side decides: 200 x 100 into 400 x 300 gives min(2, 3) = 2 and offsets 0 and 50.
    fit.scale = std::min(w / fit.gameSize.x, h / fit.gameSize.y);
    fit.offsetX = (w - fit.gameSize.x * fit.scale) * 0.5f;
    fit.offsetY = (h - fit.gameSize.y * fit.scale) * 0.5f;
    return fit;
}
} // namespace Engine
