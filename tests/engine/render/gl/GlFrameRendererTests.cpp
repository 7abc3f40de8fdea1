// The GL renderer's pictures, read back pixel by pixel: light and shadow, the collider look of objects
// without meshes, instancing, palettes and particles.
#include "engine/animation/Renderer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/log/Log.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/mesh/MeshMaterial.h"
#include "engine/render/mesh/PaletteColors.h"
#include "tests/engine/render/gl/GlRenderFixture.h"
#include "tests/support/AllocationCounter.h"

namespace
{
using namespace Engine;
using GlTesting::Describe;
using GlTesting::Rgb;

class GlFrameRendererTest : public GlTesting::GlRenderFixture
{
};

TEST_F(GlFrameRendererTest, TheBoxFaceTurnedToTheSunIsBrighterThanTheFaceTurnedAway)
{
    // The sun shines from above, +x and -z: the top is lit, the +z side is in its own shade.
    AddMesh("Box", MeshShape::Box, {0, 0, 0}, {2, 2, 2});
    LookFrom({0, 4, 7}, {0, 0, 0});
    Draw();
    const Rgb top = AtWorld({0, 1, 0});
    const Rgb side = AtWorld({0, 0, 1});
    EXPECT_GT(top.Brightness(), side.Brightness() + 60) << Describe(top) << " vs " << Describe(side);
    // The face away from the sun still shows (ambient light), and differs from the background.
    EXPECT_GT(side.Brightness(), 60) << Describe(side);
}

TEST_F(GlFrameRendererTest, TheGroundUnderAnEnemyIsDarkerThanBesideIt)
{
    AddMesh("Ground", MeshShape::Plane, {0, 0, 0}, {20, 1, 20});
    SceneObject& enemy = scene.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 1, 0});
    auto& capsule = enemy.AddComponent<CapsuleCollider>();
    capsule.height = 2.0f;
    capsule.radius = 0.3f;
    capsule.isTrigger = true;
    enemy.AddComponent<Engine::Renderer>().material.color = {0.9f, 0.3f, 0.3f, 1};
    LookFrom({0, 12, 0.01f}, {0, 0, 0});
    Draw();
    // The shadow of the enemy's upper part falls away from the sun; the same distance on the sun's side
    // is open ground.
    const Vector3 toSun = renderer->lighting.toSun.Normalized();
    const Vector3 away{-toSun.x, 0, -toSun.z};
    const Vector3 shade = away.Normalized() * 1.0f;
    const Rgb under = AtWorld(shade);
    const Rgb beside = AtWorld(shade * -1.0f);
    EXPECT_LT(under.Brightness() + 60, beside.Brightness()) << Describe(under) << " vs " << Describe(beside);
}

TEST_F(GlFrameRendererTest, ObjectsWithoutAMeshKeepTheirColliderLookAndAMeshReplacesIt)
{
    SceneObject& box = scene.CreateObject("Box");
    box.AddComponent<BoxCollider>();
    box.AddComponent<Engine::Renderer>().material.color = {1, 0, 0, 1};
    LookFrom({0, 0, -10}, {0, 0, 0});
    renderer->shadows = false;
    Draw();
    const Rgb red = At(Width / 2, Height / 2);
    EXPECT_GT(red.r, red.g + 80) << Describe(red);

    // A blue sphere mesh on the same object: the red box is gone, the sphere shows.
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.mesh = MeshShape::Sphere;
    mesh.tint = {0.2f, 0.3f, 1.0f, 1};
    box.GetComponent<Engine::Renderer>()->material.color = Color::White();
    Draw();
    const Rgb blue = At(Width / 2, Height / 2);
    EXPECT_GT(blue.b, blue.r + 60) << Describe(blue);
    // The box's corner, outside the sphere, shows the background now.
    const Rgb corner = AtWorld({0.47f, 0.47f, -0.5f});
    EXPECT_LT(std::abs(corner.r - corner.g), 40) << Describe(corner);
}

// The batcher works out an object's place in one walk up its parents: it must land where the object's
// Transform says, through turned, scaled and plain parents alike.
TEST_F(GlFrameRendererTest, AMeshDeepInTurnedAndScaledParentsIsPlacedWhereItsTransformSays)
{
    LookFrom({0, 3, -10}, {0, 0, 0});
    SceneObject& root = scene.CreateObject("Root");
    root.GetTransform().SetPosition({0.5f, 0.2f, 1.0f});
    root.GetTransform().SetRotation(Quaternion::Euler(0, 35, 0));
    root.GetTransform().SetLocalScale({1.5f, 0.8f, 1.2f});
    SceneObject& plain = scene.CreateObject("Plain");
    plain.SetParent(&root, false);
    plain.GetTransform().SetLocalPosition({0.3f, 0.1f, -0.4f});
    SceneObject& leaf = scene.CreateObject("Leaf");
    leaf.SetParent(&plain, false);
    leaf.GetTransform().SetLocalPosition({0.2f, 0.5f, 0.1f});
    leaf.GetTransform().SetLocalRotation(Quaternion::Euler(20, -10, 15));
    leaf.GetTransform().SetLocalScale({0.5f, 0.7f, 0.6f});
    auto& mesh = leaf.AddComponent<MeshRenderer>();
    mesh.mesh = MeshShape::Box;
    mesh.size = {1.0f, 2.0f, 0.5f};
    mesh.offset = {0.1f, 0.0f, 0.2f};
    Draw();
    ASSERT_EQ(renderer->Batches().Instances().size(), 1u);
    const MeshInstance& m = renderer->Batches().Instances()[0];
    const Transform& t = leaf.GetTransform();
    const Vector3 s = Vector3::Scale(t.LossyScale(), mesh.size);
    const Vector3 columns[3] = {t.Rotation() * Vector3{s.x, 0, 0}, t.Rotation() * Vector3{0, s.y, 0},
                                t.Rotation() * Vector3{0, 0, s.z}};
    const Vector3 position = t.Position() + t.Rotation() * Vector3::Scale(t.LossyScale(), mesh.offset);
    const float* rows[3] = {m.row0, m.row1, m.row2};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            const Vector3& column = columns[c];
            EXPECT_NEAR(rows[r][c], r == 0 ? column.x : (r == 1 ? column.y : column.z), 1e-5f) << r << c;
        }
        EXPECT_NEAR(rows[r][3], r == 0 ? position.x : (r == 1 ? position.y : position.z), 1e-5f) << r;
    }
}

TEST_F(GlFrameRendererTest, InstancedAndSingleDrawsGiveTheSamePicture)
{
    AddMesh("Ground", MeshShape::Plane, {0, 0, 0}, {12, 1, 12});
    for (int i = 0; i < 24; ++i)
    {
        const float x = static_cast<float>(i % 6) - 2.5f;
        const float z = static_cast<float>(i / 6) - 1.5f;
        AddMesh("Piece",
                i % 3 == 0 ? MeshShape::Sphere : (i % 3 == 1 ? MeshShape::RoundedBox : MeshShape::Capsule),
                {x, 0.5f, z}, {0.7f, 0.7f, 0.7f})
            .tint = {0.3f + 0.02f * static_cast<float>(i), 0.6f, 0.9f, 1};
    }
    LookFrom({0, 7, -7}, {0, 0, 0});
    Draw();
    const std::vector<std::uint8_t> instanced = pixels;
    // Ground, spheres, rounded boxes, capsules: one batch each.
    EXPECT_EQ(renderer->Batches().Batches().size(), 4u);
    renderer->singleDraws = true;
    Draw();
    EXPECT_GT(renderer->LastStats().drawCalls, 24u);
    ASSERT_EQ(instanced.size(), pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (instanced[i] != pixels[i]) ++differing;
    EXPECT_EQ(differing, 0u);
}

// Closed casters draw only their sides turned to the sun into the shadow map: the shadows on the ground
// and on each other are those of both sides.
TEST_F(GlFrameRendererTest, ClosedCastersThrowTheSameShadowsFromTheirSunwardSidesAlone)
{
    AddMesh("Ground", MeshShape::Plane, {0, 0, 0}, {12, 1, 12});
    const MeshShape shapes[4] = {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Sphere,
                                 MeshShape::Capsule};
    for (int i = 0; i < 12; ++i)
        AddMesh("Caster", shapes[i % 4],
                {static_cast<float>(i % 4) - 1.5f, 0.5f + 0.3f * static_cast<float>(i / 4),
                 static_cast<float>(i / 4) - 1.0f},
                {0.8f, 0.8f, 0.8f});
    LookFrom({0, 7, -7}, {0, 0, 0});
    renderer->twoSidedShadows = true;
    Draw();
    const std::vector<std::uint8_t> twoSided = pixels;
    renderer->twoSidedShadows = false;
    Draw();
    ASSERT_EQ(twoSided.size(), pixels.size());
    // Only where a smooth normal still turns a little to the sun past the mesh's outline (its own far
    // side shadowed it before) may a channel move, and then by little: the light, worked out at the
    // corners, spreads over the last triangles before the dark side.
    std::size_t differing = 0;
    int most = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const int d = std::abs(static_cast<int>(twoSided[i]) - static_cast<int>(pixels[i]));
        most = std::max(most, d);
        if (d > 2) ++differing;
    }
    EXPECT_LT(differing, pixels.size() / 1000);
    EXPECT_LE(most, 80);
}

TEST_F(GlFrameRendererTest, TheShadowMapCoversTheGroundInViewNotTheWholeGround)
{
    AddMesh("Ground", MeshShape::Plane, {0, 0, 0}, {200, 1, 200});
    AddMesh("Enemy", MeshShape::Capsule, {0, 1, 0});
    LookFrom({0, 8, -8}, {0, 0, 0});
    Draw();
    const Aabb& area = renderer->Shadows().Area();
    EXPECT_LT(area.max.x - area.min.x, 60.0f);
    EXPECT_LT(area.max.z - area.min.z, 90.0f);
    // The point the camera looks at is inside, and so is the top of the enemy.
    EXPECT_LE(area.min.x, 0.0f);
    EXPECT_GE(area.max.x, 0.0f);
    EXPECT_LE(area.min.z, 0.0f);
    EXPECT_GE(area.max.z, 0.0f);
    EXPECT_GE(area.max.y, 1.9f);
}

// A round mesh is cut by how large it looks: finely when large, coarsely when small, in the tiny cut
// when only a few pixels across and as a speck below that. Its shadow takes the speck's cut while it
// is small and the coarse one when a speck's corners would show.
TEST_F(GlFrameRendererTest, RoundMeshesTakeACoarserCutTheSmallerTheyLook)
{
    struct Case
    {
        float size;
        MeshCut cut;
        MeshCut shadowCut;
    };
    const Case cases[] = {{4.0f, MeshCut::Fine, MeshCut::Coarse},
                          {2.5f, MeshCut::Coarse, MeshCut::Coarse},
                          {0.8f, MeshCut::Coarse, MeshCut::Speck},
                          {0.5f, MeshCut::Tiny, MeshCut::Speck},
                          {0.2f, MeshCut::Speck, MeshCut::Speck}};
    LookFrom({0, 0, -10}, {0, 0, 0});
    MeshLibrary& library = MeshLibrary::Instance();
    for (const Case& c : cases)
    {
        MeshRenderer& mesh = AddMesh("Ball", MeshShape::Sphere, {0, 0, 0}, {c.size, c.size, c.size});
        Draw();
        const float across = camera->WorldToScreenPoint({c.size * 0.5f, 0, 0}).x -
                             camera->WorldToScreenPoint({-c.size * 0.5f, 0, 0}).x;
        ASSERT_EQ(renderer->Batches().Batches().size(), 1u);
        EXPECT_EQ(renderer->Batches().Batches()[0].meshId, library.Find(MeshShape::Sphere, 0.0f, c.cut))
            << c.size << " units, " << across << " pixels across";
        EXPECT_EQ(renderer->Batches().Batches()[0].shadowMeshId,
                  library.Find(MeshShape::Sphere, 0.0f, c.shadowCut))
            << c.size << " units, " << across << " pixels across";
        EXPECT_GT(AtWorld({0, 0, 0}).g, 100) << "drawn at " << across << " pixels";
        Destroy(mesh.Owner());
    }
    EXPECT_LT(library.Get(library.Find(MeshShape::Sphere, 0.0f, MeshCut::Tiny)).TriangleCount(),
              library.Get(library.Find(MeshShape::Sphere, 0.0f, MeshCut::Coarse)).TriangleCount());
}

// The game area shows the background and an output of another aspect has letterbox bars beside it.
TEST_F(GlFrameRendererTest, TheBackgroundFillsTheGameAreaAndTheLetterboxTheBarsBesideIt)
{
    LookFrom({0, 0, -10}, {0, 0, 0});
    renderer->backgroundColor = {0.2f, 0.6f, 0.4f, 1};
    renderer->letterboxColor = {0.9f, 0.1f, 0.1f, 1};
    runtime.StepFrame();
    struct Case
    {
        int width;
        int x; // a pixel on the middle row
        bool bar;
    };
    // 2 x Width wide: the game area (Width x Height) is centred with a bar of Width / 2 each side.
    const Case cases[] = {{Width, 0, false},
                          {Width, Width - 1, false},
                          {2 * Width, 5, true},
                          {2 * Width, Width, false},
                          {2 * Width, 2 * Width - 5, true}};
    for (const Case& c : cases)
    {
        renderer->Draw(runtime, c.width, Height);
        ASSERT_TRUE(renderer->ReadPixels(pixels));
        const std::size_t i = (static_cast<std::size_t>(Height / 2) * static_cast<std::size_t>(c.width) +
                               static_cast<std::size_t>(c.x)) *
                              4;
        const Rgb seen{pixels[i], pixels[i + 1], pixels[i + 2]};
        const Rgb wanted = c.bar ? Rgb{230, 26, 26} : Rgb{51, 153, 102};
        EXPECT_TRUE(std::abs(seen.r - wanted.r) <= 2 && std::abs(seen.g - wanted.g) <= 2 &&
                    std::abs(seen.b - wanted.b) <= 2)
            << "output " << c.width << " wide, x " << c.x << ": " << Describe(seen);
    }
}

TEST_F(GlFrameRendererTest, TranslucentMeshesDrawFarFirstAfterTheOpaqueOnesAndOutOfViewOnesAreLeftOut)
{
    AddMesh("Near glass", MeshShape::Sphere, {0, 0, -2}).tint = {1, 1, 1, 0.5f};
    AddMesh("Far glass", MeshShape::Sphere, {0, 0, 4}).tint = {1, 1, 1, 0.5f};
    AddMesh("Solid", MeshShape::Box, {0, 0, 8});
    AddMesh("Behind", MeshShape::Box, {0, 0, -30});
    LookFrom({0, 0, -10}, {0, 0, 0});
    Draw();
    // The two spheres, neighbours in the far-first order with one key, share a batch.
    const auto& batches = renderer->Batches().Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[0].translucent);
    EXPECT_TRUE(batches[1].translucent);
    ASSERT_EQ(batches[1].count, 2u);
    const auto& instances = renderer->Batches().Instances();
    EXPECT_FLOAT_EQ(instances[batches[1].first].row2[3], 4.0f);
    EXPECT_FLOAT_EQ(instances[batches[1].first + 1].row2[3], -2.0f);
    EXPECT_EQ(renderer->LastStats().instances, 3u);
}

TEST_F(GlFrameRendererTest, APaletteSlotRecoloursItsMaterial)
{
    MeshMaterial material;
    material.baseColor = {1, 1, 1, 1};
    material.paletteSlot = 2;
    AddMesh("Box", MeshShape::Box, {0, 0, 0}, {3, 3, 3}).material = &material;
    LookFrom({0, 0, -10}, {0, 0, 0});
    Draw();
    const Rgb white = At(Width / 2, Height / 2);
    runtime.Service<PaletteColors>().Set(2, {0.1f, 0.8f, 0.2f, 1});
    Draw();
    const Rgb green = At(Width / 2, Height / 2);
    EXPECT_GT(white.r, 150) << Describe(white);
    EXPECT_GT(green.g, green.r + 80) << Describe(green);
}

TEST_F(GlFrameRendererTest, AMaterialTextureColoursItsSurfaceAndAMissingOneLogsOnce)
{
    auto& assets = runtime.Service<AssetDatabase>();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
    MeshMaterial* brick = assets.Load<MeshMaterial>("materials/Brick.json");
    ASSERT_NE(brick, nullptr);
    AddMesh("Wall", MeshShape::Box, {0, 0, 0}, {3, 3, 3}).material = brick;
    LookFrom({0, 0, -10}, {0, 0, 0});
    renderer->shadows = false;
    Draw();
    const Rgb textured = At(Width / 2, Height / 2);
    EXPECT_GT(textured.r, textured.g + 80) << Describe(textured);

    MeshMaterial missing;
    missing.texture = "materials/None.png";
    AddMesh("Other", MeshShape::Box, {0, 0, 0}, {3, 3, 3}).material = &missing;
    LogCapture log;
    Draw();
    Draw();
    EXPECT_EQ(log.Count("materials/None.png"), 1u);
}

TEST_F(GlFrameRendererTest, ABurstOfParticlesShowsInItsColour)
{
    SceneObject& o = scene.CreateObject("Sparks");
    auto& emitter = o.AddComponent<ParticleEmitter>();
    emitter.speed = 0.0f;
    emitter.gravity = {};
    emitter.startColor = emitter.endColor = {1, 0.9f, 0.1f, 1};
    emitter.startSize = emitter.endSize = 2.0f;
    emitter.lifetime = 10.0f;
    LookFrom({0, 0, -10}, {0, 0, 0});
    runtime.StepFrame();
    ASSERT_TRUE(emitter.Burst());
    Draw();
    EXPECT_EQ(renderer->LastStats().particles, static_cast<std::size_t>(emitter.burstCount));
    const Rgb spark = At(Width / 2, Height / 2);
    EXPECT_GT(spark.r, 200) << Describe(spark);
    EXPECT_LT(spark.b, 80) << Describe(spark);
}

TEST_F(GlFrameRendererTest, ASteadyFrameAllocatesNothing)
{
    AddMesh("Ground", MeshShape::Plane, {0, 0, 0}, {12, 1, 12});
    for (int i = 0; i < 50; ++i)
        AddMesh("Piece", MeshShape::RoundedBox,
                {static_cast<float>(i % 10) - 5.0f, 0.5f, static_cast<float>(i / 10)});
    auto& emitter = scene.CreateObject("Sparks").AddComponent<ParticleEmitter>();
    emitter.rate = 30.0f;
    LookFrom({0, 8, -8}, {0, 0, 0});
    // Warm: the emitter's particles reach their steady number (rate x lifetime) first.
    for (int i = 0; i < 90; ++i)
        Draw();
    std::size_t allocations = 0;
    for (int i = 0; i < 10; ++i)
    {
        runtime.StepFrame();
        const std::size_t before = Testing::AllocationCount();
        renderer->Draw(runtime, Width, Height);
        allocations += Testing::AllocationCount() - before;
    }
    EXPECT_GT(emitter.AliveCount(), 0u);
    EXPECT_EQ(allocations, 0u);
}
} // namespace
