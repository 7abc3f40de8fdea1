/*
 * Registers the material with the type registry during static initialisation, tying each field
 * name used in the JSON assets to a member, so changing a string here orphans the assets that use
 * it.
 */
#include "engine/render/mesh/MeshMaterial.h"

#include "engine/assets/TypeRegistry.h"

namespace Engine
{
static const auto registration = AssetType<MeshMaterial>("MeshMaterial")
                                     .Field("baseColor", &MeshMaterial::baseColor)
                                     .Field("emissiveColor", &MeshMaterial::emissiveColor)
                                     .Field("shininess", &MeshMaterial::shininess)
                                     .Field("texture", &MeshMaterial::texture)
                                     .Field("paletteSlot", &MeshMaterial::paletteSlot);
} // namespace Engine
