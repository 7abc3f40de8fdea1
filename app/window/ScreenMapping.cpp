/*
 * Scales a window point to drawable pixels and flips the y axis.
 */
#include "app/window/ScreenMapping.h"

namespace Kestrune::App
{
Engine::Vector2 ScreenMapping::ToGamePixels(int x, int y) const
{
    const float sx =
        windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy =
        windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    const float px = (static_cast<float>(x) + 0.5f) * sx;
    const float py = (static_cast<float>(y) + 0.5f) * sy;
    // With 100 points on 200 pixels, y = 0 gives py = 0.5 * 2 = 1, flipped to 199.
    return {px, static_cast<float>(drawableHeight) - py};
}
} // namespace Kestrune::App
