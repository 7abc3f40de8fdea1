// The generated meshes: closed solids facing out with unit normals, cached once per shape and cut, and
// the material asset read from its file.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/render/mesh/MeshBuilder.h"
#include "engine/render/mesh/MeshLibrary.h"
#include "engine/render/mesh/MeshMaterial.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace Engine;

// Takes an index into the vertices, so callers look the number up in mesh.indices first.
Vector3 At(const MeshData& mesh, std::uint32_t i)
{
    const MeshVertex& v = mesh.vertices[i];
    return {v.px, v.py, v.pz};
}

TEST(MeshLibrary, EveryShapeFacesOutWithUnitNormalsAndFitsItsUnitSize)
{
    struct Case
    {
        const char* name;
        MeshData mesh;
        float extent; // half the size along y
    };
    // Only the capsules differ in extent: a length of 2 reaches 1 above and below the centre,
    // where the other shapes reach 0.5.
    const Case cases[] = {
        {"Box", MeshBuilder::Box(), 0.5f},
        {"RoundedBox", MeshBuilder::RoundedBox(0.2f), 0.5f},
        {"Sphere", MeshBuilder::Sphere(), 0.5f},
        {"coarse Sphere", MeshBuilder::Sphere(MeshBuilder::Coarse), 0.5f},
        {"tiny Sphere", MeshBuilder::Sphere(MeshBuilder::Tiny), 0.5f},
        {"tiny Capsule", MeshBuilder::Capsule(2.0f, MeshBuilder::Tiny), 1.0f},
        {"tiny RoundedBox", MeshBuilder::RoundedBox(0.2f, MeshBuilder::Tiny), 0.5f},
        {"Capsule", MeshBuilder::Capsule(2.0f), 1.0f},
        {"Cylinder", MeshBuilder::Cylinder(), 0.5f},
        {"Cone", MeshBuilder::Cone(), 0.5f},
        {"Arrow", MeshBuilder::Arrow(), 0.5f},
        {"Pin", MeshBuilder::Pin(), 0.5f},
    };
    for (const Case& c : cases)
    {
        // An empty mesh would have no triangle to count as inward, so the test ends here instead
        // of going on.
        ASSERT_GT(c.mesh.TriangleCount(), 0u) << c.name;
        float top = 0.0f;
        for (const MeshVertex& v : c.mesh.vertices)
        {
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f) << c.name;
            // The absolute value covers both ends, so a mesh shifted off centre fails too: a unit
            // box moved up by 0.1 would give 0.6 rather than 0.5.
            top = std::max(top, std::fabs(v.py));
        }
        EXPECT_NEAR(top, c.extent, 1e-4f) << c.name;
        // Convex shapes: every triangle's winding normal points away from the centre, the same way as
        // its corners' normals.
        std::size_t inward = 0;
        for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3)
        {
            const Vector3 a = At(c.mesh, c.mesh.indices[i]);
            // The direction comes from the order of the three corners, so swapping two of them
            // turns it round. It needs no normalising, since only the sign of the dot product is
            // used.
            const Vector3 n =
                Vector3::Cross(At(c.mesh, c.mesh.indices[i + 1]) - a, At(c.mesh, c.mesh.indices[i + 2]) - a);
            // One corner is enough: on a rounded shape its normal leans away from the triangle's
            // own, but by less than a right angle, which keeps the dot product positive.
            const MeshVertex& v = c.mesh.vertices[c.mesh.indices[i]];
            // The comparison includes zero, so a triangle without area, whose cross product is
            // zero, counts as a failure too.
            if (Vector3::Dot(n, {v.nx, v.ny, v.nz}) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0u) << c.name;
    }
    // A plane is one-sided, facing up.
    const MeshData plane = MeshBuilder::Plane();
    const Vector3 n = Vector3::Cross(At(plane, plane.indices[1]) - At(plane, plane.indices[0]),
                                     At(plane, plane.indices[2]) - At(plane, plane.indices[0]));
    EXPECT_GT(n.y, 0.0f);
}

TEST(MeshLibrary, MeshesAreBuiltOncePerShapeCutAndRoundness)
{
    // The library is reached through a shared instance, so the ids are compared with each other
    // rather than with fixed numbers.
    MeshLibrary& library = MeshLibrary::Instance();
    const std::uint32_t sphere = library.Find(MeshShape::Sphere);
    EXPECT_EQ(library.Find(MeshShape::Sphere), sphere);
    const std::uint32_t coarse = library.Find(MeshShape::Sphere, 0.0f, MeshCut::Coarse);
    const std::uint32_t tiny = library.Find(MeshShape::Sphere, 0.0f, MeshCut::Tiny);
    EXPECT_NE(coarse, sphere);
    EXPECT_LT(library.Get(coarse).TriangleCount(), library.Get(sphere).TriangleCount());
    EXPECT_LT(library.Get(tiny).TriangleCount(), library.Get(coarse).TriangleCount());
    const std::uint32_t speck = library.Find(MeshShape::Sphere, 0.0f, MeshCut::Speck);
    EXPECT_LT(library.Get(speck).TriangleCount(), library.Get(tiny).TriangleCount());
    // Another cut of the same shape, as the shadow pass asks for it.
    for (const std::uint32_t id : {sphere, coarse, tiny, speck})
        EXPECT_EQ(library.CutOf(id, MeshCut::Speck), speck) << id;
    // The way back to a finer cut works as well, so the id passed in need not be that of the full
    // mesh.
    EXPECT_EQ(library.CutOf(tiny, MeshCut::Coarse), coarse);
    const std::uint32_t rounded = library.Find(MeshShape::RoundedBox, 0.3f);
    const std::uint32_t roundedCoarse = library.Find(MeshShape::RoundedBox, 0.3f, MeshCut::Coarse);
    EXPECT_EQ(library.CutOf(rounded, MeshCut::Speck), roundedCoarse);
    EXPECT_EQ(library.Find(MeshShape::RoundedBox, 0.3f, MeshCut::Speck), roundedCoarse)
        << "a rounded box is cut no coarser than its coarse cut";
    EXPECT_EQ(library.CutOf(library.Find(MeshShape::Box), MeshCut::Speck), library.Find(MeshShape::Box));
    // Close roundness values share one mesh: 0.2 and 0.201 give the same id, while 0.2 and 0.3 do
    // not.
    EXPECT_EQ(library.Find(MeshShape::RoundedBox, 0.2f), library.Find(MeshShape::RoundedBox, 0.201f));
    EXPECT_NE(library.Find(MeshShape::RoundedBox, 0.2f), library.Find(MeshShape::RoundedBox, 0.3f));
    // Boxes and planes have one cut.
    EXPECT_EQ(library.Find(MeshShape::Box, 0.0f, MeshCut::Tiny), library.Find(MeshShape::Box));
    // Capsule lengths are merged in the same way, here 3 and 3.01.
    EXPECT_EQ(library.FindCapsule(3.0f), library.FindCapsule(3.01f));
    // An id the library has not given out yields a mesh without vertices rather than an error.
    EXPECT_TRUE(library.Get(9999).vertices.empty());
}

TEST(MeshMaterial, ReadsItsFieldsFromTheMaterialFile)
{
    Runtime runtime;
    auto& assets = runtime.Service<AssetDatabase>();
    assets.SetRoot(KESTRUNE_ASSETS_DIR);
    const MeshMaterial* clay = assets.Load<MeshMaterial>("materials/Clay.json");
    // The next lines dereference the pointer, so a failed load has to end the test here.
    ASSERT_NE(clay, nullptr);
    EXPECT_FLOAT_EQ(clay->baseColor.r, 0.85f);
    EXPECT_FLOAT_EQ(clay->shininess, 0.25f);
    EXPECT_EQ(clay->paletteSlot, 0);
    EXPECT_TRUE(clay->texture.empty());
}
} // namespace
