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
// Open addressing over twice the capacity, so a look-up is one or two probes.
constexpr std::size_t Slots = 2 * static_cast<std::size_t>(DrawKinds::Capacity);
static_assert((Slots & (Slots - 1)) == 0, "the slot count is a power of two");

struct KindTable
{
    // A type's identity is its type_info's address: a type seen under two addresses (from two shared
    // objects) takes two entries with the same answer.
    std::array<const std::type_info*, Slots> types{};
    std::array<std::uint32_t, Slots> roles{};
    int count = 0;
};

thread_local KindTable table;

std::size_t SlotOf(const std::type_info* type)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12)) & (Slots - 1);
}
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
    KindTable& t = table;
    std::size_t slot = SlotOf(type);
    for (; t.types[slot]; slot = (slot + 1) & (Slots - 1))
        if (t.types[slot] == type) return t.roles[slot];
    const std::uint32_t roles = Classify(component);
    if (t.count < Capacity)
    {
        t.types[slot] = type;
        t.roles[slot] = roles;
        ++t.count;
    }
    return roles;
}
} // namespace Engine
