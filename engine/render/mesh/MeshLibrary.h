#pragma once

#include "engine/render/mesh/MeshData.h"

#include <cstdint>
#include <deque>
#include <string_view>

namespace Engine
{
// The generated shapes a MeshRenderer may name.
enum class MeshShape : std::uint8_t
{
    Box,
    RoundedBox,
    Sphere,
    Capsule,
    Cylinder,
    Cone,
    Plane,
    Arrow,
    Pin
};

// How finely a round mesh is cut (MeshBuilder's Fine, Coarse, Tiny and Speck details); flat ones have
// one cut, rounded boxes none finer than Coarse below it (their corners' single arc step is as coarse as
// they go).
enum class MeshCut : std::uint8_t
{
    Fine,
    Coarse,
    Tiny,
    Speck
};

// Every generated mesh of the process, built on first use and kept: a mesh is named by a small id
// that stays valid for the whole run, so draw lists and GPU caches key on it.
class MeshLibrary
{
public:
    // Rounded-box radii and capsule proportions are kept to these steps so near-equal values share a
    // mesh.
    static constexpr float RoundnessStep = 0.01f;
    static constexpr float ProportionStep = 0.05f;

    static MeshLibrary& Instance();

    // The id of `shape` (`roundness` only counts for RoundedBox) in the given cut (coarser ones for
    // shapes that look small); builds the mesh the first time.
    std::uint32_t Find(MeshShape shape, float roundness = 0.0f, MeshCut cut = MeshCut::Fine);
    // A capsule of diameter 1 and `heightOverDiameter` (1 to 64) tip to tip along y: the collider look.
    std::uint32_t FindCapsule(float heightOverDiameter, MeshCut cut = MeshCut::Fine);
    // The same shape as `id` in `cut` (as Find gives it: a flat mesh stays itself, a rounded box goes
    // no coarser than its coarse cut); an unknown id stays.
    std::uint32_t CutOf(std::uint32_t id, MeshCut cut);
    // True for the meshes that enclose their volume (boxes, rounded boxes, spheres, capsules): seen from
    // any side, their nearest surface faces the viewer, so their back faces can be culled.
    bool Closed(std::uint32_t id) const;
    // Half the mesh's size along its own axes (0.5 for the unit shapes; 1 along y for a capsule 2 high).
    Vector3 HalfExtents(std::uint32_t id) const;
    // The mesh of an id from Find; an unknown id gives an empty mesh.
    const MeshData& Get(std::uint32_t id) const;
    std::size_t Count() const { return _meshes.size(); }
    // Names for files and messages ("Box", "RoundedBox", ...).
    static std::string_view NameOf(MeshShape shape);

private:
    struct Entry
    {
        MeshShape shape;
        int steps;
        MeshCut cut;
        MeshData mesh;
        Vector3 halfExtents;
    };
    std::uint32_t FindOrBuild(MeshShape shape, int steps, MeshCut cut);
    // A deque keeps the meshes where they are as more are added.
    std::deque<Entry> _meshes;
    MeshData _empty;
};
} // namespace Engine
