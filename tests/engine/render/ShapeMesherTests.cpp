/*
 * Checks the path from a world shape to screen triangles. ViewProjector must agree with the
 * camera's own projection, and ShapeMesher must turn shapes into shaded triangles, leaving out
 * faces that look away or reach behind the near plane. The fixture's Mesh clears the shared
 * buffers, appends one shape and sums up the result as distinct shades and a triangle count.
 * Shading is also tested by itself, from a face direction alone.
 */
#include "engine/camera/CameraProjection.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/ViewProjector.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace
{
using namespace Engine;

// The two points must differ, since their difference is the viewing direction. The screen size
// matches the fixture's fit.
CameraProjection Looking(const Vector3& from, const Vector3& at, bool orthographic = false)
{
    CameraProjection p;
    p.position = from;
    p.rotation = Quaternion::LookRotation(at - from);
    p.orthographic = orthographic;
    p.screenSize = {200, 300};
    return p;
}

TEST(ViewProjector, SeesEveryPointWhereTheCameraMathDoes)
{
    // The last camera looks almost straight down; the 0.01 offset in z keeps its direction from
    // being exactly parallel to the up axis, where a look rotation is not well defined.
    const CameraProjection cameras[] = {
        Looking({0, 0, -10}, {0, 0, 0}),
        Looking({0, 10, -8}, {0, 0, 3}),
        Looking({5, 3, 2}, {-1, 0, 4}),
        Looking({0, 18, 9}, {0, 0, 9.01f}, true),
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 3}, {-2, 1, 24}, {0.3f, 4, -1}};
    for (const CameraProjection& camera : cameras)
    {
        const ViewProjector view(camera);
        for (const Vector3& p : points)
        {
            const Vector3 expected = camera.WorldToScreenPoint(p);
            // A depth of zero or less means the point is level with the camera or behind it, where
            // a screen position has no use, so nothing is compared.
            if (expected.z <= 0.0f) continue;
            const Vector3 v = view.ToView(p);
            const Vector2 s = view.ToScreen(v);
            EXPECT_NEAR(v.z, expected.z, 1e-3f);
            EXPECT_NEAR(s.x, expected.x, 1e-2f) << p.x << ", " << p.y << ", " << p.z;
            EXPECT_NEAR(s.y, expected.y, 1e-2f) << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

class ShapeMesherTest : public testing::Test
{
protected:
    ShapeMesher mesher;
    // Game screen and output have the same size, so vertex positions can be compared directly with
    // projected screen points.
    ScreenFit fit = ScreenFit::Make({200, 300}, 200, 300);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // The faces drawn (distinct shades of the triangles' first corners) and the triangle count.
    std::pair<std::size_t, std::size_t> Mesh(const Shape& shape, const CameraProjection& camera, bool& drawn)
    {
        vertices.clear();
        indices.clear();
        float depth = 0.0f;
        drawn = mesher.Append(shape, Color::White(), ViewProjector(camera), fit, vertices, indices, depth);
        // Faces are told apart by colour, so two faces of equal shade would count as one. This
        // suits the box, whose three visible faces are expected to differ.
        std::set<std::tuple<int, int, int>> shades;
        for (std::size_t i = 0; i < indices.size(); i += 3)
        {
            const SDL_Color c = vertices[static_cast<std::size_t>(indices[i])].color;
            shades.insert({c.r, c.g, c.b});
        }
        return {shades.size(), indices.size() / 3};
    }
};

TEST_F(ShapeMesherTest, KeepsOnlyTheFacesTurnedTowardsTheCamera)
{
    const Shape unitBox = Shape::MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    struct Case
    {
        const char* what;
        CameraProjection camera;
        bool drawn;
        std::size_t faces;
        std::size_t triangles;
    };
    // A face shows when the camera is on its outer side. From (-6, 8, -7) that holds for the left,
    // top and front faces, giving 3 * 2 = 6 triangles. In the last case the camera is inside the
    // box at z = -0.4: the side faces start behind it at -0.5, and the far face looks away.
    const Case cases[] = {
        {"straight on: the front face", Looking({0, 0, -10}, {0, 0, 0}), true, 1, 2},
        {"from a corner: three faces, each its own shade", Looking({-6, 8, -7}, {0, 0, 0}), true, 3, 6},
        {"behind the camera: nothing", Looking({0, 0, -10}, {0, 0, -20}), false, 0, 0},
        {"through the near plane: faces reaching behind it are dropped", Looking({0, 0, -0.4f}, {0, 0, 1}),
         false, 0, 0},
    };
    for (const Case& c : cases)
    {
        bool drawn = false;
        const auto [faces, triangles] = Mesh(unitBox, c.camera, drawn);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        EXPECT_EQ(faces, c.faces) << c.what;
        EXPECT_EQ(triangles, c.triangles) << c.what;
    }
}

TEST_F(ShapeMesherTest, RoundShapesShowTheirNearHalfAndTakeFewerFacesWhenSmallOnScreen)
{
    const CameraProjection camera = Looking({0, 0, -10}, {0, 0, 0});
    bool drawn = false;
    // The whole sphere's count: one triangle per segment at each pole and two per segment in the
    // bands between. With 8 segments and 4 rings, for example, that would be 16 + 32 = 48. The
    // bounds below allow from a third to two thirds of it, around the visible half.
    const std::size_t full = 2 * ShapeMesher::Segments + (ShapeMesher::Rings - 2) * ShapeMesher::Segments * 2;
    const std::size_t nearTriangles = Mesh(Shape::MakeSphere({0, 0, 0}, 2.0f), camera, drawn).second;
    EXPECT_TRUE(drawn);
    EXPECT_GT(nearTriangles, full / 3);
    EXPECT_LT(nearTriangles, full * 2 / 3);
    // Radius 0.2 at distance 40 looks forty times smaller than radius 2 at distance 10.
    const std::size_t farTriangles = Mesh(Shape::MakeSphere({0, 0, 30}, 0.2f), camera, drawn).second;
    EXPECT_TRUE(drawn);
    EXPECT_LT(farTriangles, nearTriangles);

    // A capsule lying across the view shows its side between the caps.
    Mesh(Shape::MakeCapsule({-2, 0, 0}, {2, 0, 0}, 1.0f), camera, drawn);
    EXPECT_TRUE(drawn);
    float left = 1e9f;
    float right = -1e9f;
    for (const SDL_Vertex& v : vertices)
    {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
    }
    // The caps add the radius of 1 to the segment ends at -2 and 2, so the tips are at -3 and 3.
    // The two-pixel tolerance leaves room for round caps being built from flat faces.
    const Vector2 a = ViewProjector(camera).ToScreen(ViewProjector(camera).ToView({-3, 0, 0}));
    const Vector2 b = ViewProjector(camera).ToScreen(ViewProjector(camera).ToView({3, 0, 0}));
    EXPECT_NEAR(left, a.x, 2.0f);
    EXPECT_NEAR(right, b.x, 2.0f);
}

TEST_F(ShapeMesherTest, FacesTowardsTheLightAreBrighter)
{
    EXPECT_FLOAT_EQ(ShapeMesher::Shade(ShapeMesher::LightDirection()), 1.0f);
    EXPECT_FLOAT_EQ(ShapeMesher::Shade(-ShapeMesher::LightDirection()), ShapeMesher::Ambient);
    EXPECT_GT(ShapeMesher::Shade(Vector3::Up()), ShapeMesher::Shade(Vector3::Right()));
}
} // namespace
