#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeHit.h"

namespace Engine::Intersection
{
// Exact tests between rays, moving spheres and shapes, with no collision margin. Directions must be
// unit length; distances are world units. The shape field of a filled hit is left as it was.
//
// A ray (or swept sphere) that starts inside a shape (or already overlapping it) does not hit that
// shape; one that starts on its surface and moves inwards hits it at distance 0. Touching counts as
// overlapping, and a ray grazing an edge or a surface hits it.

// First entry of the ray into the shape within maxDistance.
bool RayShape(const Shape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              ShapeHit& hit);
// First contact of a sphere of `radius` whose centre moves from `origin` along `direction`. The hit's
// distance is the centre's travel; its point lies on the shape's surface.
bool SphereCastShape(const Shape& shape, const Vector3& origin, float radius, const Vector3& direction,
                     float maxDistance, ShapeHit& hit);
// The sphere and the shape share at least one point.
bool SphereOverlapsShape(const Shape& shape, const Vector3& center, float radius);
// The two shapes share at least one point.
bool ShapesOverlap(const Shape& a, const Shape& b);

// Distance helpers, squared world units.
float SqrDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b);
float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
float SqrDistancePointShape(const Shape& shape, const Vector3& p);
float SqrDistanceSegmentBox(const Shape& box, const Vector3& a, const Vector3& b);
} // namespace Engine::Intersection
