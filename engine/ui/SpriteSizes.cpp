/*
 * Stores sprite pixel sizes by name, where setting a name again replaces its size.
 */
#include "engine/ui/SpriteSizes.h"

#include "engine/log/Log.h"

#include <cmath>

namespace Engine
{
bool SpriteSizes::Set(std::string_view spriteName, Vector2 pixels)
{
    // The negated comparisons also reject NaN.
    if (!(pixels.x > 0.0f) || !(pixels.y > 0.0f) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y))
    {
        Log::Warning("Sprite '" + std::string(spriteName) + "': a sprite size must be positive");
        return false;
    }
    _sizes.insert_or_assign(std::string(spriteName), pixels);
    return true;
}

bool SpriteSizes::TryGetSize(std::string_view spriteName, Vector2& pixels) const
{
    const auto it = _sizes.find(spriteName);
    // An unknown name leaves the caller's `pixels` untouched.
    if (it == _sizes.end()) return false;
    pixels = it->second;
    return true;
}
} // namespace Engine
