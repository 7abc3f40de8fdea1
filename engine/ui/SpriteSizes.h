#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
// Pixel sizes of the sprites the interface names, filled by whoever loads the pictures (the window
// front end, a data file, a test). A runtime service: Runtime::Service<SpriteSizes>().
class SpriteSizes
{
public:
    // Sizes must be positive and finite; others are refused with a warning.
    bool Set(std::string_view spriteName, Vector2 pixels);
    bool TryGetSize(std::string_view spriteName, Vector2& pixels) const;
    void Clear() { _sizes.clear(); }

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Vector2, Hash, std::equal_to<>> _sizes;
};
} // namespace Engine
