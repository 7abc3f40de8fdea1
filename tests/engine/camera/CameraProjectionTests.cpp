/*
 * Checks the camera maths by comparing it with hand-worked points and by running it both ways. A
 * CameraProjection is a plain value here: the two builders fill in its fields and the tests ask it
 * for screen points, world points or rays without a running engine. Screen points carry pixels in
 * x and y, counted from the bottom-left corner, and depth along the camera's forward in z. That
 * depth is what lets ScreenToWorldPoint return to one point, where a ray gives back just a line.
 */
#include "engine/camera/CameraProjection.h"

#include <cmath>
#include <gtest/gtest.h>

using Engine::CameraProjection;
using Engine::Quaternion;
using Engine::Ray;
using Engine::Vector2;
using Engine::Vector3;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

float DistanceToLine(const Ray& ray, const Vector3& p)
{
    // The unit length matters: Dot(v, d) is the distance along the ray only when d has length 1,
    // and subtracting that part leaves the piece of v at right angles to the ray.
    const Vector3 d = ray.direction.Normalized();
    const Vector3 v = p - ray.origin;
    return (v - d * Vector3::Dot(v, d)).Magnitude();
}

CameraProjection Perspective(float fov, Vector3 position = {}, Quaternion rotation = {},
                             Vector2 screen = {1080, 1920})
{
    CameraProjection p;
    p.fieldOfView = fov;
    p.position = position;
    p.rotation = rotation;
    p.screenSize = screen;
    return p;
}

CameraProjection Orthographic(float size, Vector3 position = {}, Quaternion rotation = {},
                              Vector2 screen = {1080, 1920})
{
    CameraProjection p = Perspective(60, position, rotation, screen);
    p.orthographic = true;
    p.orthographicSize = size;
    return p;
}

// A board camera: above and behind the board, looking down at it.
const Vector3 BoardCameraPosition{0, 12, -8};
const Quaternion BoardCameraRotation = Quaternion::Euler(55, 0, 0);
} // namespace

TEST(CameraProjection, MapsKnownPointsToTheScreenEdges)
{
    // Half of the 60 degree vertical field of view. At depth z the view reaches z * tan30 above
    // the centre, and that times the aspect to the side, so {0, 2 * tan30, 2} lands on the top
    // edge, y = 1920.
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    const float aspect = 1080.0f / 1920.0f;
    // The last row turns the camera 90 degrees about y, so forward becomes +x: from x = 10 the
    // point at x = 14 is straight ahead at depth 4. The orthographic rows use depths 40 and 0.5 to
    // show that depth does not move the point on the screen.
    const struct
    {
        const char* name;
        CameraProjection camera;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"centre, perspective", Perspective(60), {0, 0, 7}, {540, 960, 7}},
        {"top edge, perspective", Perspective(60), {0, 2 * tan30, 2}, {540, 1920, 2}},
        {"right edge, perspective", Perspective(60), {3 * tan30 * aspect, 0, 3}, {1080, 960, 3}},
        {"bottom-left corner, perspective", Perspective(60), {-tan30 * aspect, -tan30, 1}, {0, 0, 1}},
        {"square screen, 90 degrees", Perspective(90, {}, {}, {1000, 1000}), {1, 0, 1}, {1000, 500, 1}},
        {"top edge, orthographic", Orthographic(5), {0, 5, 40}, {540, 1920, 40}},
        {"right edge, orthographic", Orthographic(5), {5 * aspect, 0, 0.5f}, {1080, 960, 0.5f}},
        {"moved and turned camera",
         Perspective(60, {10, 0, 0}, Quaternion::Euler(0, 90, 0)),
         {14, 0, 0},
         {540, 960, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tolerance is in pixels for x and y, so a twentieth of a pixel is allowed.
        ExpectNear(c.camera.WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST(CameraProjection, ScreenToRayAndBackRoundTrips)
{
    const CameraProjection cameras[] = {
        Perspective(60),
        Perspective(40, BoardCameraPosition, BoardCameraRotation),
        Perspective(75, {3, -2, 5}, Quaternion::Euler(-20, 130, 15), {1920, 1080}),
        Orthographic(5),
        Orthographic(8, BoardCameraPosition, BoardCameraRotation),
        Orthographic(2.5f, {3, -2, 5}, Quaternion::Euler(-20, 130, 15), {1920, 1080}),
    };
    // The last point lies outside the screen on purpose: the mapping must hold there too, not
    // clamp. On the 1920 x 1080 cameras {1080, 1920} is also above the top edge.
    const Vector2 screenPoints[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 30}, {-50, 2000}};
    int index = 0;
    for (const CameraProjection& camera : cameras)
    {
        SCOPED_TRACE(index++);
        const Vector3 forward = camera.rotation * Vector3::Forward();
        for (Vector2 s : screenPoints)
        {
            const Ray ray = camera.ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            // The ray starts on the near plane.
            EXPECT_NEAR(Vector3::Dot(ray.origin - camera.position, forward), camera.nearClipPlane, 1e-4f);
            // Distance 0 tests the ray's own origin, which is on the near plane and so still has a
            // positive depth to divide by.
            for (float along : {0.0f, 3.0f, 60.0f})
            {
                const Vector3 world = ray.GetPoint(along);
                const Vector3 back = camera.WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, s.x, 0.05f) << along;
                EXPECT_NEAR(back.y, s.y, 0.05f) << along;
                // Takes back rather than s, because back.z holds the depth that s lacks.
                ExpectNear(camera.ScreenToWorldPoint(back), world, 2e-3f);
            }
        }
    }
}

TEST(CameraProjection, WorldToScreenAndBackToARayRoundTrips)
{
    const CameraProjection cameras[] = {
        Perspective(40, BoardCameraPosition, BoardCameraRotation),
        Orthographic(8, BoardCameraPosition, BoardCameraRotation),
    };
    const Vector3 worldPoints[] = {{0, 0, 0}, {2.5f, 0, 3}, {-3, 0, -1}, {0, 1.5f, 6}, {4, -1, 10}};
    for (const CameraProjection& camera : cameras)
    {
        for (const Vector3& w : worldPoints)
        {
            const Vector3 s = camera.WorldToScreenPoint(w);
            const Ray ray = camera.ScreenPointToRay({s.x, s.y});
            // The ray is built from x and y alone, so w can be anywhere along it; the test is that
            // the line passes through w.
            EXPECT_LT(DistanceToLine(ray, w), 1e-3f) << w.x << " " << w.y << " " << w.z;
            // Depth is measured along the forward axis, not as the straight distance to the
            // camera, so points off the centre line have a depth smaller than their distance.
            EXPECT_NEAR(s.z, Vector3::Dot(w - camera.position, camera.rotation * Vector3::Forward()), 1e-3f);
        }
    }
}

TEST(CameraProjection, ScreenYGrowsUpwardsAndPerspectiveRaysFanOut)
{
    const CameraProjection camera = Perspective(40, BoardCameraPosition, BoardCameraRotation);
    // Looking down at the board from behind: the far side of the board is higher on the screen.
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 5}).y, camera.WorldToScreenPoint({0, 0, -2}).y);
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 0}).x, camera.WorldToScreenPoint({-2, 0, 0}).x);

    const Ray centre = camera.ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, camera.rotation * Vector3::Forward(), 1e-5f);
    const Ray corner = camera.ScreenPointToRay({0, 0});
    // Both directions have length 1, so their distance grows with the angle between them; with no
    // fanning out it would be 0.
    EXPECT_GT(Vector3::Distance(corner.direction, centre.direction), 0.1f);

    const CameraProjection ortho = Orthographic(8, BoardCameraPosition, BoardCameraRotation);
    ExpectNear(ortho.ScreenPointToRay({0, 0}).direction, ortho.ScreenPointToRay({1080, 1920}).direction,
               1e-5f);
}

TEST(CameraProjection, DegenerateInputsStayFinite)
{
    // A width of 0 and a negative height must not reach a division: Aspect falls back to 1, as
    // checked below before a real size is set.
    CameraProjection camera = Perspective(60, {0, 0, 0}, {}, {0, -5});
    // This point is in the camera's own plane, at depth 0, where a plain perspective divide would
    // be by zero.
    const Vector3 onPlane = camera.WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
    const Ray ray = camera.ScreenPointToRay({0.5f, 0.5f});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.y));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);

    camera.screenSize = {1080, 1920};
    // The two ends of the angle range: the tangent of half of 0 is 0, and the tangent of half of
    // 180 has no finite value.
    camera.fieldOfView = 0;
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint({1, 1, 1}).x));
    camera.fieldOfView = 180;
    EXPECT_TRUE(std::isfinite(camera.ScreenPointToRay({0, 0}).direction.y));

    // Behind the camera: negative depth.
    EXPECT_LT(Perspective(60).WorldToScreenPoint({0, 0, -3}).z, 0.0f);
}
