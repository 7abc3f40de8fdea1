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

MeshData Build(MeshShape shape, float roundness)
{
    switch (shape)
    {
    case MeshShape::Box:
        return MeshBuilder::Box();
    case MeshShape::RoundedBox:
        return MeshBuilder::RoundedBox(roundness);
    case MeshShape::Sphere:
        return MeshBuilder::Sphere();
    case MeshShape::Capsule:
        return MeshBuilder::Capsule();
    case MeshShape::Cylinder:
        return MeshBuilder::Cylinder();
    case MeshShape::Cone:
        return MeshBuilder::Cone();
    case MeshShape::Plane:
        return MeshBuilder::Plane();
    case MeshShape::Arrow:
        return MeshBuilder::Arrow();
    case MeshShape::Pin:
        return MeshBuilder::Pin();
    }
    return {};
}
} // namespace

MeshLibrary& MeshLibrary::Instance()
{
    static MeshLibrary library;
    return library;
}

std::uint32_t MeshLibrary::Find(MeshShape shape, float roundness)
{
    int steps = 0;
    if (shape == MeshShape::RoundedBox)
    {
        const float r = std::isfinite(roundness) ? std::fmin(std::fmax(roundness, 0.0f), 0.5f) : 0.0f;
        steps = static_cast<int>(std::lround(r / RoundnessStep));
    }
    for (std::size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].shape == shape && _meshes[i].roundnessSteps == steps)
            return static_cast<std::uint32_t>(i);
    _meshes.push_back({shape, steps, Build(shape, static_cast<float>(steps) * RoundnessStep)});
    return static_cast<std::uint32_t>(_meshes.size() - 1);
}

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
