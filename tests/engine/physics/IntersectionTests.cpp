/*
 * Checks ray casts, sphere casts, overlap tests and distance functions for spheres, boxes and
 * capsules against answers known by other means. Most tests walk a table of cases whose expected
 * values follow from plain geometry, often in pairs just inside and just outside a boundary. The
 * segment to box distance is instead compared with a dense sampling along the segment. The shapes
 * at the top are constants shared by the tables, so the tests pass no state to one another and can
 * run in any order. A case's name goes into its failure message, and in the cast test it also
 * selects the function called.
 */
#include "engine/physics/Intersection.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

using namespace Engine;

namespace
{
// Serves as the limit for casts without a maximum distance, and as the starting value of a running
// minimum.
constexpr float Inf = std::numeric_limits<float>::infinity();
// Half the diagonal of a face of side 2, so a cube with half extents of 1 turned 45 degrees
// reaches this far (about 1.414) along an axis where it reached 1 before.
const float Root2 = std::sqrt(2.0f);

// Compares by component, so the tolerance bounds x, y and z separately and not the length of the
// difference. The checks are non-fatal: one wrong component does not hide the other two.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

const Shape UnitSphere = Shape::MakeSphere({0, 0, 0}, 1.0f);
// The second argument holds half extents: this cube spans -1 to 1 on each axis, which is why rays
// along x meet it at x = -1.
const Shape Cube = Shape::MakeBox({0, 0, 0}, {1, 1, 1});
// Turned 45 degrees about y: vertical edges point along x and z.
const Shape CubeY45 = Shape::MakeBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0));
// Turned 45 degrees about z: an edge along z points to -x.
const Shape CubeZ45 = Shape::MakeBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45));
// The quarter turn about y lays the half extent of 3 along x and the 0.5 along z. The near face is
// therefore at 10 - 3 = 7, where a box whose rotation was ignored would be met at 9.5.
const Shape Slab = Shape::MakeBox({10, 0, 0}, {0.5f, 2, 3}, Quaternion::Euler(0, 90, 0));
// The radius extends past the segment's ends, so the caps reach y = 1.5 and y = -1.5.
const Shape Upright = Shape::MakeCapsule({0, -1, 0}, {0, 1, 0}, 0.5f);
const Shape Lying = Shape::MakeCapsule({-1, 0, 0}, {1, 0, 0}, 0.5f);

// One expected cast. For a miss, distance, point and normal are not read, so the table leaves them
// zero or empty.
struct CastCase
{
    // Must contain "cast" for a sphere cast and must not contain it for a ray, because the loop
    // picks the function by searching this text.
    const char* name;
    Shape shape;
    Vector3 origin;
    Vector3 direction;
    float radius; // 0: a ray
    // Inclusive: the sphere 4 units away is hit with a limit of 4 and missed with 3.99.
    float maxDistance;
    bool hits;
    // How far the origin travels, which for a sphere cast is the path of the moving sphere's
    // centre. With radius 0.5 from z = -5 towards the unit sphere, the centre stops at z = -1.5,
    // giving 3.5.
    float distance;
    // Lies on the surface of the shape that was hit, not at the centre of the moving sphere.
    Vector3 point;
    Vector3 normal;
    // False where a ray meets an edge or corner, since more than one face normal would be a fair
    // answer there. The length of the normal is still checked.
    bool checkNormal;
};

// Keeps diagonal directions at length 1, so that the expected distances are plain lengths along
// the ray.
Vector3 Unit(float x, float y, float z)
{
    return Vector3{x, y, z}.Normalized();
}
} // namespace

// Besides the geometry, the table pins down where a cast may start. A start inside the shape, or a
// moving sphere that already overlaps it, is a miss. A ray starting on the sphere's surface hits
// at distance 0 when it points inwards and misses when it points outwards.
TEST(Intersection, RaysAndSphereCastsMatchClosedForms)
{
    // From (-5, -5, -5) to the corner (-1, -1, -1) is 4 along each axis, so 4 * sqrt(3), about
    // 6.93.
    const float cornerT = 4.0f * std::sqrt(3.0f);
    // The ray at y = 1.2 passes 0.2 above the cap's centre at y = 1. With radius 0.5 that leaves
    // sqrt(0.25 - 0.04), about 0.458, so it enters at x = -0.458.
    const float capX = std::sqrt(0.25f - 0.04f);
    // The sphere's centre moves 0.3 above and 0.3 beside the corner, a squared offset of 0.09 +
    // 0.09 = 0.18. Contact comes when the centre is still sqrt(0.07), about 0.265, short of the
    // corner in x, at distance 5 - 1 - 0.265 = 3.735.
    const float cornerCast = std::sqrt(0.25f - 0.18f);
    // clang-format off
    const CastCase cases[] = {
        // Rays against a sphere.
        {"sphere head-on", UnitSphere, {0, 0, -5}, {0, 0, 1}, 0, Inf, true, 4, {0, 0, -1}, {0, 0, -1}, true},
        {"sphere off-centre", UnitSphere, {0.6f, 0, -5}, {0, 0, 1}, 0, Inf, true, 4.2f, {0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}, true},
        {"sphere tangent", UnitSphere, {1, 0, -5}, {0, 0, 1}, 0, Inf, true, 5, {1, 0, 0}, {1, 0, 0}, true},
        {"sphere just past", UnitSphere, {1.01f, 0, -5}, {0, 0, 1}, 0, Inf, false, 0, {}, {}, false},
        {"sphere behind", UnitSphere, {0, 0, 5}, {0, 0, 1}, 0, Inf, false, 0, {}, {}, false},
        {"sphere from inside", UnitSphere, {0, 0, 0.5f}, {0, 0, 1}, 0, Inf, false, 0, {}, {}, false},
        {"sphere from surface inwards", UnitSphere, {0, 0, -1}, {0, 0, 1}, 0, Inf, true, 0, {0, 0, -1}, {0, 0, -1}, true},
        {"sphere from surface outwards", UnitSphere, {0, 0, 1}, {0, 0, 1}, 0, Inf, false, 0, {}, {}, false},
        {"sphere at the limit", UnitSphere, {0, 0, -5}, {0, 0, 1}, 0, 4, true, 4, {0, 0, -1}, {0, 0, -1}, true},
        {"sphere short of the limit", UnitSphere, {0, 0, -5}, {0, 0, 1}, 0, 3.99f, false, 0, {}, {}, false},
        // Rays against boxes, turned ones included.
        {"box face", Cube, {-5, 0.3f, 0.2f}, {1, 0, 0}, 0, Inf, true, 4, {-1, 0.3f, 0.2f}, {-1, 0, 0}, true},
        {"box grazing the top face", Cube, {-5, 1, 0}, {1, 0, 0}, 0, Inf, true, 4, {-1, 1, 0}, {-1, 0, 0}, true},
        {"box just above", Cube, {-5, 1.001f, 0}, {1, 0, 0}, 0, Inf, false, 0, {}, {}, false},
        {"box corner", Cube, {-5, -5, -5}, Unit(1, 1, 1), 0, Inf, true, cornerT, {-1, -1, -1}, {}, false},
        {"box from inside", Cube, {0.5f, 0, 0}, {1, 0, 0}, 0, Inf, false, 0, {}, {}, false},
        {"turned box edge", CubeY45, {-5, 0, 0}, {1, 0, 0}, 0, Inf, true, 5 - Root2, {-Root2, 0, 0}, {}, false},
        {"turned box face", CubeY45, {-5, 0, 0.5f}, {1, 0, 0}, 0, Inf, true, 5 + 0.5f - Root2, {0.5f - Root2, 0, 0.5f}, {-Root2 / 2, 0, Root2 / 2}, true},
        {"turned box near its side corner", CubeY45, {-5, 0, 1.4f}, {1, 0, 0}, 0, Inf, true, 5 - (Root2 - 1.4f), {1.4f - Root2, 0, 1.4f}, {-Root2 / 2, 0, Root2 / 2}, true},
        {"turned box just past its side corner", CubeY45, {-5, 0, 1.42f}, {1, 0, 0}, 0, Inf, false, 0, {}, {}, false},
        {"turned thin slab", Slab, {0, 0.5f, 0}, {1, 0, 0}, 0, Inf, true, 7, {7, 0.5f, 0}, {-1, 0, 0}, true},
        {"diagonal ray, turned box", CubeZ45, {-5, -5, 0}, Unit(1, 1, 0), 0, Inf, true, 5 * Root2 - 1, {-1 / Root2, -1 / Root2, 0}, {-Root2 / 2, -Root2 / 2, 0}, true},
        // Rays against capsules.
        {"capsule side", Upright, {-5, 0, 0}, {1, 0, 0}, 0, Inf, true, 4.5f, {-0.5f, 0, 0}, {-1, 0, 0}, true},
        {"capsule top cap", Upright, {0, 5, 0}, {0, -1, 0}, 0, Inf, true, 3.5f, {0, 1.5f, 0}, {0, 1, 0}, true},
        {"capsule cap shoulder", Upright, {-5, 1.2f, 0}, {1, 0, 0}, 0, Inf, true, 5 - capX, {-capX, 1.2f, 0}, {-capX / 0.5f, 0.4f, 0}, true},
        {"capsule over the cap", Upright, {-5, 1.6f, 0}, {1, 0, 0}, 0, Inf, false, 0, {}, {}, false},
        {"capsule from inside", Upright, {0, 1.2f, 0}, {1, 0, 0}, 0, Inf, false, 0, {}, {}, false},
        {"capsule along its axis from beyond an end", Upright, {0, 1.4f, 0}, {0, 1, 0}, 0, Inf, false, 0, {}, {}, false},
        {"lying capsule", Lying, {0.3f, -5, 0}, {0, 1, 0}, 0, Inf, true, 4.5f, {0.3f, -0.5f, 0}, {0, -1, 0}, true},
        {"lying capsule end", Lying, {5, 0, 0}, {-1, 0, 0}, 0, Inf, true, 3.5f, {1.5f, 0, 0}, {1, 0, 0}, true},
        // Sphere casts.
        {"cast at sphere", UnitSphere, {0, 0, -5}, {0, 0, 1}, 0.5f, Inf, true, 3.5f, {0, 0, -1}, {0, 0, -1}, true},
        {"cast beside sphere", UnitSphere, {1.49f, 0, -5}, {0, 0, 1}, 0.5f, Inf, true, 5 - std::sqrt(2.25f - 1.49f * 1.49f), {1.49f / 1.5f, 0, -std::sqrt(2.25f - 1.49f * 1.49f) / 1.5f}, {1.49f / 1.5f, 0, -std::sqrt(2.25f - 1.49f * 1.49f) / 1.5f}, true},
        {"cast overlapping at start", UnitSphere, {0, 0, -1.2f}, {0, 0, 1}, 0.5f, Inf, false, 0, {}, {}, false},
        {"cast at box face", Cube, {-5, 0.9f, 0}, {1, 0, 0}, 0.5f, Inf, true, 3.5f, {-1, 0.9f, 0}, {-1, 0, 0}, true},
        {"cast over box edge", Cube, {-5, 1.3f, 0}, {1, 0, 0}, 0.5f, Inf, true, 3.6f, {-1, 1, 0}, {-0.8f, 0.6f, 0}, true},
        {"cast over box corner", Cube, {-5, 1.3f, 1.3f}, {1, 0, 0}, 0.5f, Inf, true, 5 - 1 - cornerCast, {-1, 1, 1}, {-cornerCast / 0.5f, 0.6f, 0.6f}, true},
        {"cast clear of box", Cube, {-5, 1.51f, 0}, {1, 0, 0}, 0.5f, Inf, false, 0, {}, {}, false},
        {"cast from a corner region away", Cube, {1.3f, 1.3f, 0}, {1, 0, 0}, 0.3f, Inf, false, 0, {}, {}, false},
        // Starts within the grown box but clear of the rounded one, and meets the edge from there.
        {"cast from a corner region inwards", Cube, {1.2f, 1.3f, 0}, {0, -1, 0}, 0.3f, Inf, true, 1.3f - (1 + std::sqrt(0.05f)), {1, 1, 0}, {0.2f / 0.3f, std::sqrt(0.05f) / 0.3f, 0}, true},
        {"cast at turned box edge", CubeZ45, {-5, 0, 0}, {1, 0, 0}, 0.5f, Inf, true, 5 - Root2 - 0.5f, {-Root2, 0, 0}, {-1, 0, 0}, true},
        {"cast down onto turned box", CubeY45, {0.2f, 5, 0.1f}, {0, -1, 0}, 0.25f, Inf, true, 3.75f, {0.2f, 1, 0.1f}, {0, 1, 0}, true},
        {"cast at capsule", Upright, {-5, 0, 0}, {1, 0, 0}, 0.5f, Inf, true, 4, {-0.5f, 0, 0}, {-1, 0, 0}, true},
        {"cast at capsule cap", Upright, {0, 5, 0}, {0, -1, 0}, 0.5f, 3.0f, true, 3, {0, 1.5f, 0}, {0, 1, 0}, true},
        {"cast short of capsule", Upright, {0, 5, 0}, {0, -1, 0}, 0.5f, 2.9f, false, 0, {}, {}, false},
        {"zero-radius cast is a ray", Cube, {-5, 0.3f, 0.2f}, {1, 0, 0}, 0, Inf, true, 4, {-1, 0.3f, 0.2f}, {-1, 0, 0}, true},
    };
    // clang-format on
    for (const CastCase& c : cases)
    {
        ShapeHit hit;
        // A marker no real hit can produce, as distances are not negative. If it is still there
        // after a miss, the distance was not written.
        hit.distance = -7.0f;
        const bool isCast = std::string(c.name).find("cast") != std::string::npos;
        const bool hits = isCast ? Intersection::SphereCastShape(c.shape, c.origin, c.radius, c.direction,
                                                                 c.maxDistance, hit)
                                 : Intersection::RayShape(c.shape, c.origin, c.direction, c.maxDistance, hit);
        // Fatal, unlike the checks below: with the wrong outcome the remaining fields would be
        // compared with values that mean nothing.
        ASSERT_EQ(hits, c.hits) << c.name;
        if (!hits)
        {
            EXPECT_EQ(hit.distance, -7.0f) << c.name << ": a miss must leave the hit alone";
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        ExpectNear(hit.point, c.point, c.name);
        EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-4f) << c.name;
        if (c.checkNormal) ExpectNear(hit.normal, c.normal, c.name);
    }
}

// Touching counts as overlapping: centres 1.5 apart with radii 1 and 0.5 must report true. The
// other limits are bracketed by two radii, as with the box corner sqrt(3), about 1.732, away,
// which 1.74 reaches and 1.72 does not.
TEST(Intersection, SphereOverlapsAtTheTouchingDistance)
{
    struct Case
    {
        const char* name;
        Shape shape;
        Vector3 center;
        float radius;
        bool overlaps;
    };
    const Case cases[] = {
        {"spheres touching", UnitSphere, {1.5f, 0, 0}, 0.5f, true},
        {"spheres apart", UnitSphere, {1.5f, 0, 0}, 0.49f, false},
        {"turned box edge reached", CubeY45, {1.9f, 0, 0}, 0.49f, true},
        {"turned box edge missed", CubeY45, {1.9f, 0, 0}, 0.48f, false},
        {"box corner reached", Cube, {2, 2, 2}, 1.74f, true},
        {"box corner missed", Cube, {2, 2, 2}, 1.72f, false},
        {"inside the box", Cube, {0.2f, 0.1f, 0}, 0.01f, true},
        {"capsule cap touching", Upright, {0, 2, 0}, 0.5f, true},
        {"capsule side apart", Upright, {1.1f, 0, 0}, 0.5f, false},
        {"capsule side reached", Upright, {1.1f, 0, 0}, 0.61f, true},
        {"zero radius on the surface", Cube, {1, 0.5f, 0}, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Intersection::SphereOverlapsShape(c.shape, c.center, c.radius), c.overlaps) << c.name;
}

TEST(Intersection, ShapePairsOverlapExactly)
{
    // Each cube reaches sqrt(2) towards the other, so the edges meet with the centres about 2.828
    // apart. The direction separating them is the cross product of the two edges and no face
    // normal of either cube, so a test of face normals alone would report an overlap for the pair
    // that is apart.
    const float edgeGap = 2.0f * Root2; // two cubes turned 45 degrees about different axes meet edge to edge
    const Shape upEdge = Shape::MakeBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45));
    // Its lowest edge runs along x at y - sqrt(2), at right angles to the top edge of upEdge,
    // which runs along z.
    auto crossEdgeAt = [](float y) {
        return Shape::MakeBox({0, y, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0));
    };
    struct Case
    {
        const char* name;
        Shape a;
        Shape b;
        bool overlaps;
    };
    // The turned cube reaches sqrt(2) towards the face at x = 1: from 2.4 its edge is at 0.986 and
    // overlaps, from 2.45 it is at 1.036 and does not.
    const Case cases[] = {
        {"corner into face", Cube, Shape::MakeBox({2.4f, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)),
         true},
        {"corner short of face", Cube, Shape::MakeBox({2.45f, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)),
         false},
        {"faces touching", Cube, Shape::MakeBox({2, 0.5f, 0}, {1, 1, 1}), true},
        {"crossed edges meeting", upEdge, crossEdgeAt(edgeGap - 0.01f), true},
        {"crossed edges apart", upEdge, crossEdgeAt(edgeGap + 0.02f), false},
        {"capsule resting on box", Cube, Shape::MakeCapsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f), true},
        {"capsule above box", Cube, Shape::MakeCapsule({-3, 1.51f, 0}, {3, 1.51f, 0}, 0.5f), false},
        // The segment passes sqrt(0.27) from the corner (1, 1, 1) and farther from every face.
        {"capsule past a box corner", Cube, Shape::MakeCapsule({2.3f, 0.3f, 1.3f}, {0.3f, 2.3f, 1.3f}, 0.5f),
         false},
        {"capsule at a box corner", Cube, Shape::MakeCapsule({2.3f, 0.3f, 1.3f}, {0.3f, 2.3f, 1.3f}, 0.53f),
         true},
        {"capsule through box", Cube, Shape::MakeCapsule({0, -5, 0}, {0, 5, 0}, 0.1f), true},
        {"crossed capsules", Upright, Shape::MakeCapsule({-2, 0, 0.99f}, {2, 0, 0.99f}, 0.5f), true},
        {"crossed capsules apart", Upright, Shape::MakeCapsule({-2, 0, 1.01f}, {2, 0, 1.01f}, 0.5f), false},
        {"parallel capsules", Upright, Shape::MakeCapsule({0.99f, 0.5f, 0}, {0.99f, 5, 0}, 0.5f), true},
        {"sphere and capsule", Upright, Shape::MakeSphere({0, -2.4f, 0}, 1), true},
        {"sphere and box", Shape::MakeSphere({2.1f, 0, 0}, 1), CubeY45, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Intersection::ShapesOverlap(c.a, c.b), c.overlaps) << c.name;
        // The answer must not depend on argument order, so a mixed pair listed once is tried both
        // ways round.
        EXPECT_EQ(Intersection::ShapesOverlap(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(Intersection, SegmentBoxDistanceMatchesDenseSampling)
{
    // The piecewise minimisation against a brute-force search along the segment.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < 300; ++i)
    {
        // The half extents stay at 0.5 or more, so the box is never flat, and its centre shifts by
        // at most 0.8 along x.
        const Shape box =
            Shape::MakeBox({coord(rng) * 0.2f, 0, 0}, {0.5f + std::fabs(coord(rng)) * 0.3f, 0.7f, 1.1f},
                           Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
        const Vector3 a{coord(rng), coord(rng), coord(rng)};
        const Vector3 b{coord(rng), coord(rng), coord(rng)};
        float sampled = Inf;
        // Runs to 4000 inclusive so that both ends of the segment are sampled, since the nearest
        // point is often an end.
        for (int s = 0; s <= 4000; ++s)
            sampled =
                std::min(sampled, Intersection::SqrDistancePointShape(box, Vector3::Lerp(a, b, s / 4000.0f)));
        const float exact = Intersection::SqrDistanceSegmentBox(box, a, b);
        // Every sample lies on the segment, so the sampled minimum can't be below the true one.
        // The exact result may exceed it by rounding alone.
        EXPECT_LE(exact, sampled + 1e-5f) << i;
        // A segment is at most 8 * sqrt(3), about 13.9, long, so some sample lies within 0.0018 of
        // the nearest point. The distance to the box can't change by more than that over such a
        // step, which keeps the sampling error under the tolerance. This bound holds for
        // distances, not their squares, hence the roots.
        EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 3e-3f) << i;
    }
}

TEST(Intersection, SegmentSegmentDistanceCoversDegenerateSegments)
{
    struct Case
    {
        const char* name;
        Vector3 p1, q1, p2, q2;
        // The plain distance; the function returns its square, so the loop takes the root before
        // comparing.
        float distance;
    };
    // Parallel and zero-length segments make the usual closest-point equations divide by zero, so
    // they need their own handling. In the last case the nearest points are the ends (1, 0, 0) and
    // (2, 1, 0), sqrt(2) apart, which needs both line parameters clamped to their segments.
    const Case cases[] = {
        {"crossing at right angles", {-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 2},
        {"parallel, overlapping", {0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {5, 3, 0}, 3},
        {"collinear, apart", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, 2},
        {"point and segment", {0, 2, 0}, {0, 2, 0}, {-1, 0, 0}, {1, 0, 0}, 2},
        {"two points", {0, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0, 3}, 3},
        {"closest at the ends", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 5, 0}, std::sqrt(2.0f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::sqrt(Intersection::SqrDistanceSegmentSegment(c.p1, c.q1, c.p2, c.q2)), c.distance,
                    1e-5f)
            << c.name;
}
