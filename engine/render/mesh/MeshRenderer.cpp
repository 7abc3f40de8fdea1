/*
 * Registers the mesh component's fields by name during static initialisation, and turns its mesh
 * settings into an id from the shared mesh library. The component stores no id, so a change to its
 * shape or roundness shows in the next lookup.
 */
#include "engine/render/mesh/MeshRenderer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/mesh/MeshMaterial.h"

namespace Engine
{
static const auto registration = ComponentType<MeshRenderer>("MeshRenderer")
                                     .Field("mesh", &MeshRenderer::mesh)
                                     .Field("roundness", &MeshRenderer::roundness)
                                     .Field("size", &MeshRenderer::size)
                                     .Field("offset", &MeshRenderer::offset)
                                     .Field("material", &MeshRenderer::material)
                                     .Field("tint", &MeshRenderer::tint)
                                     .Field("castShadows", &MeshRenderer::castShadows)
                                     .Field("receiveShadows", &MeshRenderer::receiveShadows);

std::uint32_t MeshRenderer::MeshId(MeshCut cut) const
{
    // Size, offset and material are not part of the lookup, so renderers that differ just in those
    // ask for the same mesh.
    return MeshLibrary::Instance().Find(mesh, roundness, cut);
}
} // namespace Engine
