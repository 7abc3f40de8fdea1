#pragma once

#include "engine/render/PaintList.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class SceneDrawList;
class SceneObject;
class ViewProjector;
struct UiSpace;

// The world's text labels and interface panels (health and fill bars) as flat paint at the points where
// the camera sees them. They face the camera (they lie parallel to the image plane and read upright), are
// sized by their world size and their depth, and are painted far first; a panel's images and texts keep
// their hierarchy order. A panel is laid out from its root: the root's size is its sizeDelta, its pivot
// sits at the root object's world position, and one canvas unit is the root's world scale in world units.
// Labels and panels behind the near plane, beyond the far one or far off the screen are left out.
class WorldOverlays
{
public:
    // Appends the overlays of `scene` seen through `view` to `out`; the scratch storage is reused.
    void Build(const SceneDrawList& scene, const ViewProjector& view, PaintList& out);

private:
    struct Group
    {
        float depth;
        std::uint32_t order;
        std::uint32_t first;
        std::uint32_t count;
    };
    struct Mapping
    {
        // Where the root's pivot is drawn, game pixels.
        float pivotX;
        float pivotY;
        // The pivot in the root's canvas units.
        float unitX;
        float unitY;
        // Game pixels per canvas unit.
        float scaleX;
        float scaleY;
    };
    void Panel(const SceneObject& object, const UiSpace& space, const Mapping& map, float alpha, int depth);

    PaintList _scratch;
    std::vector<Group> _groups;
};
} // namespace Engine
