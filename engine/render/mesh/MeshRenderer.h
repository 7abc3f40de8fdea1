#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/mesh/MeshLibrary.h"
#include "engine/scene/Component.h"

namespace Engine
{
class MeshMaterial;

// Draws a generated mesh at its object with a material, for example
//   {"type": "MeshRenderer", "fields": {"mesh": "RoundedBox", "roundness": 0.15, "size": [1, 0.4, 1],
//    "material": "materials/Stone.json"}}
// An object that has one (on itself or on a child) is drawn by its meshes alone: its collider's
// outline is no longer drawn. A Renderer on the same object still counts: its colour override (a hit
// flash) replaces the material's colour while it lasts, and without a material its drawn colour is
// the surface's colour.
class MeshRenderer : public Component
{
public:
    MeshShape mesh = MeshShape::Box;
    // Corner radius of a RoundedBox, as a share of its edge (0 to 0.5).
    float roundness = 0.1f;
    // The mesh's size along the object's axes before the object's own scale, world units.
    Vector3 size = Vector3::One();
    // Where the mesh's centre sits in the object's space.
    Vector3 offset;
    // Null: white, a little shine.
    MeshMaterial* material = nullptr;
    // Multiplied into the material's colour (a tint per object without a material of its own).
    Color tint = Color::White();
    bool castShadows = true;
    bool receiveShadows = true;

    // The library id of the mesh in the given cut (built on first use).
    std::uint32_t MeshId(MeshCut cut = MeshCut::Fine) const;
};
} // namespace Engine
