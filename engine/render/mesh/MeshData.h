#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// One corner of a mesh: position and unit normal in the mesh's own space, texture coordinates 0 to 1.
struct MeshVertex
{
    float px = 0, py = 0, pz = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
};

// Triangles as index triples into the vertices; a triangle's corners run so that the cross product of
// (b - a) and (c - a) points out of the solid.
struct MeshData
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Appends `part`, scaled, then turned, then moved (normals follow the scale's inverse).
    void Append(const MeshData& part, const Vector3& offset,
                const Quaternion& rotation = Quaternion::Identity(), const Vector3& scale = Vector3::One());
    std::size_t TriangleCount() const { return indices.size() / 3; }
};
} // namespace Engine
