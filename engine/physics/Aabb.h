#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>

namespace Engine
{
// An axis-aligned box in world units, from `min` to `max` (closed).
struct Aabb
{
    Vector3 min;
    Vector3 max;

    bool Contains(const Aabb& o) const
    {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    bool Overlaps(const Aabb& o) const
    {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // Half the surface area: the cost measure of the tree.
    float HalfArea() const
    {
        const Vector3 e = max - min;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
    Aabb Grown(float margin) const
    {
        const Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    static Aabb Union(const Aabb& a, const Aabb& b)
    {
        return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    }
};
} // namespace Engine
