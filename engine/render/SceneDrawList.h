#pragma once

#include "engine/math/Color.h"
#include "engine/physics/Shape.h"

#include <vector>

namespace Engine
{
class MeshRenderer;
class ParticleEmitter;
class Renderer;
class Runtime;
class SceneObject;
class WorldText;

// What the 3D pass and the world overlays draw this frame, gathered from the active objects of every
// live scene (the kept one last), in hierarchy order. Pointers are valid until the end of the frame.
//
// Which objects show, and in which colour:
// - each active collider whose object or parent has an active Renderer: its shape, in the drawn
//   material's colour of the object's own renderer, else the parent's;
// - each active solid (non-trigger) collider with no such renderer: its shape, in a neutral colour of
//   its layer, a shade darker on every other one-unit cell of the ground plane (SolidColor), so the
//   board's tiles, safe areas, buttons and pad show and neighbouring tiles read apart; triggers without
//   a renderer (walls, volumes) are not drawn;
// - an object with an active Renderer and no collider: a small box (MarkerEdge) at its position, turned
//   and scaled with it, unless its parent's shape is drawn or a child's collider shows its colour. Below
//   a drawn shape it is a part of that shape's look (an enemy's body): the first such part's local
//   scale (a hit's squash) scales the shape about the part's position, and its material override (a
//   flash) colours it;
// - every active MeshRenderer (meshes, for the GL renderer) and ParticleEmitter; an object with a live
//   MeshRenderer on itself or on a child shows its meshes instead of the shapes and the marker above;
// - every active WorldText;
// - every interface element outside a canvas (an object with a RectTransform whose parent has none):
//   a world panel, such as a health bar, drawn by the overlays with its children.
// Objects carrying a Canvas and everything below them belong to the screen interface and are skipped.
class SceneDrawList
{
public:
    struct ShapeItem
    {
        // World space.
        Shape shape;
        Color color;
    };

    // Edge of the box drawn for a renderer without a collider, world units before the object's scale.
    static constexpr float MarkerEdge = 0.4f;

    // Rebuilds the lists from `runtime`'s scenes; the storage is reused.
    void Build(Runtime& runtime);

    const std::vector<ShapeItem>& Shapes() const { return _shapes; }
    const std::vector<const WorldText*>& Texts() const { return _texts; }
    const std::vector<const MeshRenderer*>& Meshes() const { return _meshes; }
    const std::vector<const ParticleEmitter*>& Emitters() const { return _emitters; }
    // Root objects of the world panels.
    const std::vector<const SceneObject*>& Panels() const { return _panels; }

    // Share of the colour kept on the darker cells of the checker.
    static constexpr float CheckerShade = 0.9f;

    // The colour of a solid collider drawn without a renderer, by its object's layer (0 to 31).
    static Color SolidColor(int layer);
    // The same for a shape centred at `position`: darker by CheckerShade where round(x) + round(z) is odd.
    static Color SolidColor(int layer, const Vector3& position);

private:
    // parentRenderer: the parent's live renderer; parentShaped: a collider shape of the parent is drawn.
    void Visit(const SceneObject& object, const Renderer* parentRenderer, bool parentShaped, int depth);
    // Carries the look part's scale and flash onto the object's shapes from `firstShape` on.
    void ApplyLookPart(const SceneObject& object, std::size_t firstShape);

    std::vector<ShapeItem> _shapes;
    std::vector<const WorldText*> _texts;
    std::vector<const MeshRenderer*> _meshes;
    std::vector<const ParticleEmitter*> _emitters;
    std::vector<const SceneObject*> _panels;
};
} // namespace Engine
