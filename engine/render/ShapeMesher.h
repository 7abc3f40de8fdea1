#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Shape.h"

#include <SDL.h>
#include <array>
#include <vector>

namespace Engine
{
struct ScreenFit;
class ViewProjector;

// Turns world shapes into flat-shaded triangles for SDL_RenderGeometry: boxes as six faces, spheres and
// capsules as latitude rings. Only the faces turned towards the camera are kept, so the triangles of one
// convex shape never overlap and need no sorting among themselves; faces reaching behind the near plane
// (or absurdly far off the screen) are dropped whole. Each face takes one shade: ambient light plus the
// diffuse part of a fixed directional light by its normal.
class ShapeMesher
{
public:
    // Faces around a sphere or capsule, and latitude steps from pole to pole (even, so a capsule splits
    // at the equator): the fine level, and the coarse one for shapes that look small.
    static constexpr int Segments = 12;
    static constexpr int Rings = 6;
    static constexpr int CoarseSegments = 8;
    static constexpr int CoarseRings = 4;
    // A sphere or capsule whose radius looks smaller than this many output pixels takes the coarse level.
    static constexpr float CoarseBelowPixels = 24.0f;
    // Share of the colour every face keeps in the dark.
    static constexpr float Ambient = 0.45f;

    ShapeMesher();

    // Appends the camera-facing faces of `shape` in `color` (output pixels, through `fit`): vertices to
    // `vertices`, triangles as index triples into them to `indices`. False when nothing of it shows;
    // otherwise `depth` is the view depth of the shape's centre, world units.
    bool Append(const Shape& shape, const Color& color, const ViewProjector& view, const ScreenFit& fit,
                std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, float& depth);

    // The unit direction towards the light, world space.
    static Vector3 LightDirection();
    // The brightness of a face with this unit normal, Ambient to 1.
    static float Shade(const Vector3& normal);

private:
    static constexpr int MaxEntries = Rings + 2;

    void AppendBox(const Shape& shape, const Color& color, const ViewProjector& view, const ScreenFit& fit,
                   std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
    struct Level
    {
        int segments = 0;
        int rings = 0;
        // Latitude of each ring: sine and cosine; longitude of each segment: cosine and sine.
        std::array<Vector2, Rings + 1> ringTable{};
        std::array<Vector2, Segments> segmentTable{};
    };
    static Level MakeLevel(int segments, int rings);
    void AppendRound(const Shape& shape, const Level& level, const Color& color, const ViewProjector& view,
                     const ScreenFit& fit, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
    // One face of 3 or 4 corners (indices into the scratch grid), if it faces the camera.
    void Face(const int* corners, int count, const Vector3& normal, const Color& color,
              const ViewProjector& view, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const;

    Level _fine;
    Level _coarse;
    // The current shape's corners: world position, unit direction from its core, view position, output
    // pixels, and whether it lies in front of the near plane and on a sane part of the plane.
    struct Corner
    {
        Vector3 world;
        Vector3 direction;
        Vector3 view;
        Vector2 pixels;
        bool usable = false;
    };
    std::array<Corner, MaxEntries * Segments> _grid{};
};
} // namespace Engine
