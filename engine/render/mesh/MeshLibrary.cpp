/*
 * Turns a request for a shape into the id of a cached mesh, building it on the first request.
 * Find, FindCapsule and CutOf first reduce the request to a key of shape, whole steps and cut, so
 * that equivalent requests meet in one entry; FindOrBuild then searches for that key or appends a
 * new mesh. An id is the entry's position, so entries must not be removed or reordered.
 */
#include "engine/render/mesh/MeshLibrary.h"

#include "engine/assets/EnumNames.h"
#include "engine/render/mesh/MeshBuilder.h"

#include <cmath>

namespace Engine
{
namespace
{
const EnumNames<MeshShape> shapeNames({{MeshShape::Box, "Box"},
                                       {MeshShape::RoundedBox, "RoundedBox"},
                                       {MeshShape::Sphere, "Sphere"},
                                       {MeshShape::Capsule, "Capsule"},
                                       {MeshShape::Cylinder, "Cylinder"},
                                       {MeshShape::Cone, "Cone"},
                                       {MeshShape::Plane, "Plane"},
                                       {MeshShape::Arrow, "Arrow"},
                                       {MeshShape::Pin, "Pin"}});

// `parameter` is the radius of a rounded box or the proportion of a capsule; the other shapes
// ignore it. A new shape needs a case here, or it falls through to the empty mesh.
MeshData Build(MeshShape shape, float parameter, MeshCut cut)
{
    const MeshBuilder::Detail& d = cut == MeshCut::Speck    ? MeshBuilder::Speck
                                   : cut == MeshCut::Tiny   ? MeshBuilder::Tiny
                                   : cut == MeshCut::Coarse ? MeshBuilder::Coarse
                                                            : MeshBuilder::Fine;
    switch (shape)
    {
    case MeshShape::Box:
        return MeshBuilder::Box();
    case MeshShape::RoundedBox:
        return MeshBuilder::RoundedBox(parameter, d);
    case MeshShape::Sphere:
        return MeshBuilder::Sphere(d);
    case MeshShape::Capsule:
        return MeshBuilder::Capsule(parameter, d);
    case MeshShape::Cylinder:
        return MeshBuilder::Cylinder(d);
    case MeshShape::Cone:
        return MeshBuilder::Cone(d);
    case MeshShape::Plane:
        return MeshBuilder::Plane();
    case MeshShape::Arrow:
        return MeshBuilder::Arrow(d);
    case MeshShape::Pin:
        return MeshBuilder::Pin(d);
    }
    return {};
}

// Clamps the value and rounds it to a whole number of steps, as integers compare exactly where
// floats may not. A roundness of 0.123 becomes 12 steps of 0.01. NaN and infinities give `low`.
int Steps(float value, float low, float high, float step)
{
    const float v = std::isfinite(value) ? std::fmin(std::fmax(value, low), high) : low;
    return static_cast<int>(std::lround(v / step));
}
} // namespace

MeshLibrary& MeshLibrary::Instance()
{
    static MeshLibrary library;
    return library;
}

std::uint32_t MeshLibrary::Find(MeshShape shape, float roundness, MeshCut cut)
{
    if (shape == MeshShape::Capsule) return FindCapsule(2.0f, cut);
    // Shapes without a radius get 0 whatever the caller passed, otherwise a stray roundness would
    // build the same mesh again.
    const int steps = shape == MeshShape::RoundedBox ? Steps(roundness, 0.0f, 0.5f, RoundnessStep) : 0;
    // Flat shapes have one cut only; a rounded box's coarser cuts would be its coarse one again.
    if (shape == MeshShape::Box || shape == MeshShape::Plane) cut = MeshCut::Fine;
    if (shape == MeshShape::RoundedBox && cut > MeshCut::Coarse) cut = MeshCut::Coarse;
    return FindOrBuild(shape, steps, cut);
}

std::uint32_t MeshLibrary::FindCapsule(float heightOverDiameter, MeshCut cut)
{
    // The range of 1 to 64 gives keys from 20 to 1280; Find's default capsule of 2 is key 40.
    return FindOrBuild(MeshShape::Capsule, Steps(heightOverDiameter, 1.0f, 64.0f, ProportionStep), cut);
}

std::uint32_t MeshLibrary::FindOrBuild(MeshShape shape, int steps, MeshCut cut)
{
    for (std::size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].shape == shape && _meshes[i].steps == steps && _meshes[i].cut == cut)
            return static_cast<std::uint32_t>(i);
    // Must be the step the key was made with, as it turns the key back into a size. Building from
    // the rounded size keeps the mesh independent of which caller asked first.
    const float step = shape == MeshShape::Capsule ? ProportionStep : RoundnessStep;
    _meshes.push_back({shape, steps, cut, Build(shape, static_cast<float>(steps) * step, cut), {}});
    Vector3& half = _meshes.back().halfExtents;
    // The largest distance from the origin on each axis is half the size only because the
    // generated meshes are centred there.
    for (const MeshVertex& v : _meshes.back().mesh.vertices)
        half = {std::fmax(half.x, std::fabs(v.px)), std::fmax(half.y, std::fabs(v.py)),
                std::fmax(half.z, std::fabs(v.pz))};
    return static_cast<std::uint32_t>(_meshes.size() - 1);
}

std::uint32_t MeshLibrary::CutOf(std::uint32_t id, MeshCut cut)
{
    if (id >= _meshes.size()) return id;
    const MeshShape shape = _meshes[id].shape;
    if (shape == MeshShape::Box || shape == MeshShape::Plane) return id;
    if (shape == MeshShape::RoundedBox && cut > MeshCut::Coarse) cut = MeshCut::Coarse;
    // Passes the stored step count on as it is, so changing the cut cannot change the radius or
    // proportion.
    return FindOrBuild(shape, _meshes[id].steps, cut);
}

bool MeshLibrary::Closed(std::uint32_t id) const
{
    if (id >= _meshes.size()) return false;
    const MeshShape shape = _meshes[id].shape;
    // Shapes are listed by name, so one that is not listed, like an unknown id, answers false.
    return shape == MeshShape::Box || shape == MeshShape::RoundedBox || shape == MeshShape::Sphere ||
           shape == MeshShape::Capsule;
}

Vector3 MeshLibrary::HalfExtents(std::uint32_t id) const
{
    return id < _meshes.size() ? _meshes[id].halfExtents : Vector3{};
}

// The reference stays good while more meshes are built, since appending to a deque does not move
// its elements.
const MeshData& MeshLibrary::Get(std::uint32_t id) const
{
    return id < _meshes.size() ? _meshes[id].mesh : _empty;
}

std::string_view MeshLibrary::NameOf(MeshShape shape)
{
    std::string_view name = "?";
    EnumNames<MeshShape>::TryGetName(shape, name);
    return name;
}
} // namespace Engine
