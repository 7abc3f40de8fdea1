#pragma once

#include "engine/render/mesh/MeshData.h"

namespace Engine
{
// The generated primitives, each in a unit size about the origin: a shape scaled by an object's
// transform takes that size in world units. Round shapes have smooth (shared) normals; flat faces and
// caps have their own corners.
namespace MeshBuilder
{
// How finely round shapes are cut: steps around the y axis, latitude steps of a sphere from pole to
// pole (even), and steps along each rounded edge of a rounded box.
struct Detail
{
    int segments = 16;
    int rings = 10;
    int arcSteps = 3;
};
// For shapes that cover many pixels, for those that look small, for those only a few pixels across, and
// for specks and shadows (a sphere is then a six-sided double pyramid, smoothly shaded).
inline constexpr Detail Fine{16, 10, 3};
inline constexpr Detail Coarse{8, 4, 1};
inline constexpr Detail Tiny{6, 4, 1};
inline constexpr Detail Speck{6, 2, 1};

// Edge 1.
MeshData Box();
// Edge 1 with every edge and corner rounded by `radius` (0 to 0.5; 0 gives a box's outline with
// smooth shading).
MeshData RoundedBox(float radius, const Detail& detail = Fine);
// Diameter 1.
MeshData Sphere(const Detail& detail = Fine);
// Diameter 1 and `heightOverDiameter` high along y, tip to tip (a half sphere at each end; 1 or less
// gives a sphere). The MeshRenderer's capsule is 2 high: an object scaled by (0.5, 0.5, 0.5) is half
// a unit wide and a unit high.
MeshData Capsule(float heightOverDiameter, const Detail& detail = Fine);
// Diameter 1 and height 1 along y.
MeshData Cylinder(const Detail& detail = Fine);
// Base diameter 1 at y = -0.5, apex at y = 0.5.
MeshData Cone(const Detail& detail = Fine);
// 1 x 1 in the xz plane, facing up (+y).
MeshData Plane();
// Compound: a cylinder shaft and a cone tip along +y, length 1.
MeshData Arrow(const Detail& detail = Fine);
// Compound: a cone body with a sphere head, height 1, a toy figure's silhouette.
MeshData Pin(const Detail& detail = Fine);
} // namespace MeshBuilder
} // namespace Engine
