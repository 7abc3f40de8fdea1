/*
 * Draws batches of instanced meshes from GPU copies indexed by mesh id and one shared instance
 * buffer. UploadInstances must run before the frame's Draw calls, since each Draw takes a range of
 * what it last wrote. Draw has Upload create the mesh's buffers on first use, then points the
 * per-instance attributes at the range and counts what it drew.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/render/gl/GlApi.h"
#include "engine/render/mesh/MeshLibrary.h"

namespace Engine
{
namespace
{
const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}
} // namespace

GlMeshCache::~GlMeshCache()
{
    for (const Gpu& g : _meshes)
    {
        if (g.vertexArray) glDeleteVertexArrays(1, &g.vertexArray);
        if (g.vertices) glDeleteBuffers(1, &g.vertices);
        if (g.indices) glDeleteBuffers(1, &g.indices);
    }
    if (_instances) glDeleteBuffers(1, &_instances);
}

void GlMeshCache::UploadInstances(const std::vector<MeshInstance>& instances)
{
    if (!_instances) glGenBuffers(1, &_instances);
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    // The buffer grows by doubling and is then only refilled, so a steady frame allocates nothing.
    if (bytes > _instanceCapacity)
    {
        // With room for 10 instances (960 bytes), 11 need 1056, so the buffer grows to 1920; the
        // max covers a jump beyond double. Passing null drops the old contents, which the refill
        // below replaces.
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// The returned reference points into _meshes, so a later Upload that resizes the vector
// invalidates it. Ids skipped by a resize stay as all-zero entries until drawn.
const GlMeshCache::Gpu& GlMeshCache::Upload(MeshLibrary& library, std::uint32_t meshId)
{
    if (meshId >= _meshes.size()) _meshes.resize(meshId + 1);
    Gpu& g = _meshes[meshId];
    // A nonzero vertex array marks the mesh as uploaded, even an empty one.
    if (g.vertexArray) return g;
    const MeshData& mesh = library.Get(meshId);
    glGenVertexArrays(1, &g.vertexArray);
    glBindVertexArray(g.vertexArray);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, u)));
    glGenBuffers(1, &g.indices);
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Divisor 1 advances these once per instance. Their pointers are left to Draw because they
    // depend on the batch.
    for (GLuint location = 3; location <= 8; ++location)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    g.indexCount = static_cast<int>(mesh.indices.size());
    glBindVertexArray(0);
    return g;
}

void GlMeshCache::Draw(MeshLibrary& library, std::uint32_t meshId, std::size_t first, std::size_t count)
{
    if (count == 0 || !_instances) return;
    const Gpu& g = Upload(library, meshId);
    if (g.indexCount == 0) return;
    glBindVertexArray(g.vertexArray);
    // ES 3.0 has no base instance: the instance attributes point at the batch's first one instead.
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    // For first = 2 the base is 192 bytes, and location 8 (i = 5) reads from 192 + 80 = 272.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint i = 0; i < 6; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + i * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    _triangles += static_cast<std::size_t>(g.indexCount / 3) * count;
    ++_drawCalls;
}
} // namespace Engine
