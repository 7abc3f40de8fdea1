#pragma once

#include "engine/render/mesh/MeshData.h"

namespace Engine
{
// The generated primitives, each in a unit size about the origin: a shape scaled by an object's
// transform takes that size in world units. Round shapes have smooth (shared) normals; flat faces and
// caps have their own corners.
namespace MeshBuilder
{
// Around the y axis: the steps of a round shape's circumference and of a sphere from pole to pole.
inline constexpr int RoundSegments = 24;
inline constexpr int SphereRings = 16;

// Edge 1.
MeshData Box();
// Edge 1 with every edge and corner rounded by `radius` (0 to 0.5; 0 gives a box's outline with
// smooth shading).
MeshData RoundedBox(float radius);
// Diameter 1.
MeshData Sphere();
// Diameter 0.5 and height 1 along y (a half sphere at each end).
MeshData Capsule();
// Diameter 1 and height 1 along y.
MeshData Cylinder();
// Base diameter 1 at y = -0.5, apex at y = 0.5.
MeshData Cone();
// 1 x 1 in the xz plane, facing up (+y).
MeshData Plane();
// Compound: a cylinder shaft and a cone tip along +y, length 1.
MeshData Arrow();
// Compound: a cone body with a sphere head, height 1, a toy figure's silhouette.
MeshData Pin();
} // namespace MeshBuilder
} // namespace Engine
