#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

#include <string>

namespace Engine
{
// How a mesh's surface takes the light; a data asset (assets/materials/*.json), for example
//   {"type": "MeshMaterial", "fields": {"baseColor": [0.9, 0.4, 0.3, 1], "shininess": 0.5}}
// Colours are sRGB as a designer picks them; the renderer lights them in linear space.
class MeshMaterial : public Asset
{
public:
    // The surface's colour; alpha below 1 draws it translucent.
    Color baseColor = Color::White();
    // Light the surface gives off by itself, added after lighting (black: none).
    Color emissiveColor = Color::Black();
    // 0 (matte, a wide dull highlight) to 1 (glossy, a small bright one).
    float shininess = 0.3f;
    // A PNG under the assets folder multiplied into the base colour; empty: none.
    std::string texture;
    // The colour palette's slot whose colour replaces the base colour (its alpha stays); -1: none.
    int paletteSlot = -1;
};
} // namespace Engine
