#pragma once

#include "engine/math/Color.h"
#include "engine/physics/Shape.h"

namespace Engine
{
class MeshRenderer;
class PaletteColors;

// What both drawing paths read from a mesh renderer this frame.
namespace MeshSurface
{
// The surface's colour (sRGB, straight alpha): the material's base colour, or its palette slot's
// colour (the material's alpha kept), or without a material the object's own renderer's drawn colour
// (else white); times the tint; a colour override of a renderer on the object or its parent (a hit
// flash) replaces the colour while it lasts. `palette` may be null.
Color ColorOf(const MeshRenderer& mesh, const PaletteColors* palette);

// A collider-like stand-in for the mesh in world space, for the flat-shaded SDL path: a sphere for a
// Sphere (its largest diameter), a capsule along the object's up axis for a Capsule, and a box of the
// mesh's extents for every other shape (planes get a sliver of thickness).
Shape OutlineOf(const MeshRenderer& mesh);
} // namespace MeshSurface
} // namespace Engine
