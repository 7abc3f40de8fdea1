#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/Shape.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/mesh/MeshLibrary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class PaletteColors;
class SceneDrawList;
class ViewProjector;

// Turns a frame's draw list into instances grouped for instanced drawing: every MeshRenderer, and the
// collider look of objects without one (boxes, spheres, and capsules as a cylinder between two
// spheres). One sort key decides the order: opaque before translucent; opaque ones by mesh, texture
// and shadow casting, so equal keys become one batch (one draw call), near to far inside it;
// translucent ones far to near,
// batched only where neighbours share a key. Plain CPU work, no GL: the GL passes draw the result.
// The storage is reused, so a steady frame allocates nothing.
class MeshBatcher
{
public:
    struct Batch
    {
        std::uint32_t meshId = 0;
        // What the shadow pass draws for these instances: the same shape in a cut of its own (the mesh
        // itself when they cast no shadow).
        std::uint32_t shadowMeshId = 0;
        MeshCut shadowCut = MeshCut::Coarse;
        // The material's texture path (empty: none); valid for the frame.
        const std::string* texture = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        bool castShadows = true;
        bool translucent = false;
    };

    // A round shape that looks smaller than this many pixels across takes the coarse mesh, below
    // TinyBelowPixels the tiny one and below SpeckBelowPixels the speck (where a few pixels cannot show
    // the difference).
    static constexpr float CoarseBelowPixels = 96.0f;
    static constexpr float TinyBelowPixels = 16.0f;
    static constexpr float SpeckBelowPixels = 8.0f;
    // A caster's shadow is blurred over a few texels: below this size on the screen the speck cut throws
    // it, above it the coarse cut (a larger shadow would show the speck's six corners).
    static constexpr float SpeckShadowBelowPixels = 48.0f;
    // Instances whose bounding sphere, grown by this many world units (their shadows' reach), lies out
    // of the view are left out.
    static constexpr float CullMargin = 2.0f;

    // `palette` may be null; `view` decides the order of translucent instances, the cut of round
    // meshes and what is out of sight.
    void Build(const SceneDrawList& scene, const PaletteColors* palette, const ViewProjector& view);

    const std::vector<MeshInstance>& Instances() const { return _instances; }
    // Opaque batches first, then translucent ones.
    const std::vector<Batch>& Batches() const { return _batches; }
    // Around every instance drawn; empty (min > max) when there is none.
    const Aabb& Bounds() const { return _bounds; }
    bool Empty() const { return _instances.empty(); }

    // sRGB to linear light, one channel.
    static float ToLinear(float srgb);

private:
    // What the sort moves: the instance itself waits in _unsorted.
    struct Entry
    {
        std::uint64_t key;
        float depth;
        std::uint32_t order;
        const std::string* texture;
        std::uint32_t index;
    };
    struct LinearColor
    {
        // NaN never equals itself: an empty slot matches nothing.
        Color srgb{std::nanf(""), 0, 0, 0};
        float linear[4] = {};
    };
    // The linear red, green and blue of an sRGB colour (out[3] is left 0).
    void Linear(const Color& srgb, float (&out)[4]);
    struct Cuts
    {
        MeshCut lit;
        MeshCut shadow;
    };
    // The cuts for an instance of this size (its largest column, world units) at `position`.
    Cuts CutFor(const Vector3& position, float size) const;
    void Add(std::uint32_t meshId, MeshCut shadowCut, const std::string* texture, const Vector3 (&columns)[3],
             const Vector3& position, const float (&color)[4], const float (&emissive)[4], bool castShadows,
             bool receiveShadows);
    void AddShape(const Shape& shape, const Color& color);

    std::vector<Entry> _entries;
    std::vector<MeshInstance> _unsorted;
    std::vector<MeshInstance> _instances;
    std::array<LinearColor, 8> _linear{};
    std::size_t _nextLinear = 0;
    std::vector<Batch> _batches;
    std::vector<const std::string*> _textures;
    Aabb _bounds;
    const ViewProjector* _view = nullptr;
};
} // namespace Engine
