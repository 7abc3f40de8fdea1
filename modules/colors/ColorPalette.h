#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

namespace Loomwork::Modules::ColorSystem
{
// A pair of colours, one for the player and one for the background.
class ColorPalette : public Engine::Asset
{
public:
    Engine::Color playerColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

    const Engine::Color& PlayerColor() const { return playerColor; }
    const Engine::Color& BackgroundColor() const { return backgroundColor; }
};
} // namespace Loomwork::Modules::ColorSystem
