/*
 * Works out a component's role bits by casting and stores them in the component, so that later
 * DrawKinds::Of calls only read a field.
 */
#include "engine/render/DrawKinds.h"

#include "engine/animation/Renderer.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/ComponentRoles.h"
#include "engine/ui/WorldText.h"

namespace Engine
{
namespace
{
std::uint32_t Classify(const Component& component)
{
    // The casts are independent, so roles add up: collider and renderer give 1 | 2 = 3. No role
    // gives 0, which differs from the ~0u that means not asked yet.
    std::uint32_t roles = 0;
    if (dynamic_cast<const Collider*>(&component)) roles |= DrawKinds::ColliderBit;
    if (dynamic_cast<const Renderer*>(&component)) roles |= DrawKinds::RendererBit;
    if (dynamic_cast<const MeshRenderer*>(&component)) roles |= DrawKinds::MeshBit;
    if (dynamic_cast<const WorldText*>(&component)) roles |= DrawKinds::TextBit;
    if (dynamic_cast<const ParticleEmitter*>(&component)) roles |= DrawKinds::EmitterBit;
    return roles;
}

ComponentRoles<> table(Classify);
} // namespace

std::uint32_t DrawKinds::Remember(const Component& component)
{
    component._drawRoles = table.Of(component);
    return component._drawRoles;
}
} // namespace Engine
