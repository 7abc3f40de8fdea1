/*
 * Fixes the conventions of Quaternion: the order and direction of Euler rotations, the conversion
 * back to angles, and which axis LookRotation points at its target. Rotations are mostly checked
 * by turning a unit axis and looking at where it ends up.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using Engine::Quaternion;
using Engine::Vector3;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    const Quaternion q = Quaternion::Euler(90, 90, 90);
    // The three turns lead +x through +y and +z back to +x. In the opposite order, y then x then
    // z, it would end at -x.
    ExpectNear(q * Vector3::Right(), Vector3::Right());
    // Each step alone.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Quaternion, EulerAnglesRoundTrip)
{
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 200, 5}, {300, 10, 350}, {0, 270, 0}, {89, 0, 0}};
    for (const Vector3& e : cases)
    {
        const Quaternion q = Quaternion::Euler(e);
        // Compares rotations instead of angles, as different angle triples can describe the same
        // rotation.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
}

TEST(Quaternion, LookRotationPointsForward)
{
    // The last direction points almost straight down, close to where an upright reference gives no
    // sideways axis. Lengths vary, so the result is compared with the normalised direction.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}};
    for (const Vector3& d : dirs)
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized());
}
