/*
 * Merges a transformed copy of one mesh into another, shifting the copied indices past the
 * vertices already there.
 */
#include "engine/render/mesh/MeshData.h"

#include <cmath>

namespace Engine
{
void MeshData::Append(const MeshData& part, const Vector3& offset, const Quaternion& rotation,
                      const Vector3& scale)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // A scale of almost zero gives 0 instead of a division that would spread infinities into the
    // normals.
    const auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
    const Vector3 normalScale{inverse(scale.x), inverse(scale.y), inverse(scale.z)};
    // A mirrored part keeps its triangles facing out only with its corners in the other order.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    vertices.reserve(vertices.size() + part.vertices.size());
    for (const MeshVertex& v : part.vertices)
    {
        const Vector3 p = offset + rotation * Vector3::Scale({v.px, v.py, v.pz}, scale);
        // Dividing by the scale keeps normals perpendicular to stretched surfaces: under scale (2,
        // 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0), then unit length again.
        const Vector3 n = (rotation * Vector3::Scale({v.nx, v.ny, v.nz}, normalScale)).Normalized();
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v});
    }
    indices.reserve(indices.size() + part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
    {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}
} // namespace Engine
