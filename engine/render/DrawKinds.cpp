#include "engine/render/DrawKinds.h"

#include "engine/animation/Renderer.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/ui/WorldText.h"

#include <array>
#include <typeinfo>

namespace Engine
{
namespace
{
struct KindTable
{
    // A type's identity is its type_info's address: a type seen under two addresses (from two shared
    // objects) takes two entries with the same answer.
    std::array<const std::type_info*, DrawKinds::Capacity> types{};
    std::array<std::uint32_t, DrawKinds::Capacity> roles{};
    int count = 0;
};

thread_local KindTable table;
} // namespace

std::uint32_t DrawKinds::Classify(const Component& component)
{
    std::uint32_t roles = 0;
    if (dynamic_cast<const Collider*>(&component)) roles |= ColliderBit;
    if (dynamic_cast<const Renderer*>(&component)) roles |= RendererBit;
    if (dynamic_cast<const MeshRenderer*>(&component)) roles |= MeshBit;
    if (dynamic_cast<const WorldText*>(&component)) roles |= TextBit;
    if (dynamic_cast<const ParticleEmitter*>(&component)) roles |= EmitterBit;
    return roles;
}

std::uint32_t DrawKinds::Of(const Component& component)
{
    const std::type_info* type = &typeid(component);
    for (int i = 0; i < table.count; ++i)
        if (table.types[static_cast<std::size_t>(i)] == type) return table.roles[static_cast<std::size_t>(i)];
    const std::uint32_t roles = Classify(component);
    if (table.count < Capacity)
    {
        table.types[static_cast<std::size_t>(table.count)] = type;
        table.roles[static_cast<std::size_t>(table.count)] = roles;
        ++table.count;
    }
    return roles;
}
} // namespace Engine
