#pragma once

#include <cstdint>
#include <vector>

namespace Engine
{
class MeshLibrary;

// One instance of a lit mesh as the shaders read it (GlShaderSources::LitVertex), 96 bytes.
struct MeshInstance
{
    // The object-to-world matrix's first three rows (the fourth is 0 0 0 1).
    float row0[4];
    float row1[4];
    float row2[4];
    // 1 / scale^2 per axis, which turns the matrix into the normals' one; w: 1 receives shadows.
    float normalScale[4];
    // Linear colour, alpha.
    float color[4];
    // Linear emissive colour; w: shininess 0 to 1.
    float emissive[4];
};

// The library's meshes uploaded to the GPU once each (a vertex array, its vertices and triangles),
// plus one stream buffer of instances refilled every frame. Needs the context current for its whole
// life.
class GlMeshCache
{
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Uploads this frame's instances (all batches of all passes in one go).
    void UploadInstances(const std::vector<MeshInstance>& instances);
    // Draws `count` instances from `first` of the uploaded ones with the library mesh `meshId`
    // (uploaded on first use). Nothing happens for an empty mesh.
    void Draw(MeshLibrary& library, std::uint32_t meshId, std::size_t first, std::size_t count);
    // Triangles drawn by Draw since the last ResetCounters, and draw calls.
    std::size_t Triangles() const { return _triangles; }
    std::size_t DrawCalls() const { return _drawCalls; }
    void ResetCounters()
    {
        _triangles = 0;
        _drawCalls = 0;
    }

private:
    struct Gpu
    {
        std::uint32_t vertexArray = 0;
        std::uint32_t vertices = 0;
        std::uint32_t indices = 0;
        int indexCount = 0;
    };
    const Gpu& Upload(MeshLibrary& library, std::uint32_t meshId);

    std::vector<Gpu> _meshes;
    std::uint32_t _instances = 0;
    std::size_t _instanceCapacity = 0;
    std::size_t _triangles = 0;
    std::size_t _drawCalls = 0;
};
} // namespace Engine
