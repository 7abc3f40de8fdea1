#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// The broadphase: a dynamic bounding-volume tree over boxes that each carry an item number and a layer
// mask. Inner nodes keep the union of their children's boxes and layers, and the tree stays balanced by
// rotations, so a query visits about log(n) nodes plus those that really touch it. Moving a leaf whose new
// box still fits its stored (fattened) box costs nothing. Queries run on a fixed stack: no allocation.
class AabbTree
{
public:
    static constexpr std::int32_t Null = -1;

    // Adds a leaf with exactly this box; returns its proxy number.
    std::int32_t Create(const Aabb& box, std::uint32_t item, LayerMask layers);
    void Destroy(std::int32_t proxy);
    // Gives a leaf a new box. When the stored box no longer holds it the leaf is reinserted with a box grown
    // by `margin` and stretched by twice `displacement`, so small steady moves do not reinsert every step.
    // Returns whether the leaf was reinserted.
    bool Move(std::int32_t proxy, const Aabb& box, const Vector3& displacement, float margin);
    void SetLayers(std::int32_t proxy, LayerMask layers);
    // Rebuilds every inner node top-down by the surface-area rule (binned), which gives a much tighter
    // tree than one grown leaf by leaf. Proxies stay valid. Costs about n log n; meant for after bulk
    // changes, not for every step.
    void Rebuild();

    const Aabb& StoredBox(std::int32_t proxy) const { return _nodes[proxy].box; }
    std::uint32_t Item(std::int32_t proxy) const { return _nodes[proxy].item; }
    // Height of the root (0 for one leaf, -1 when empty).
    int Height() const { return _root == Null ? -1 : _nodes[_root].height; }
    int LeafCount() const { return _leafCount; }
    // Checks parent links, heights, boxes and layer unions (tests).
    bool Validate() const;

    // Calls visit(item) for every leaf whose box overlaps `box` and whose layers meet `mask`; visit returns
    // false to stop.
    template <class Visit> void Query(const Aabb& box, LayerMask mask, Visit&& visit) const;

    // Walks the leaves whose boxes, grown by `grow`, the ray (unit direction) enters within the current
    // distance limit, nearest subtree first. visit(item, limit) returns the new limit: the same to go on,
    // a smaller one to clip the ray, a negative one to stop.
    template <class Visit>
    void RayCast(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                 LayerMask mask, Visit&& visit) const;

private:
    struct Node
    {
        Aabb box;
        std::int32_t parent = Null; // next free node while unused
        std::int32_t child1 = Null;
        std::int32_t child2 = Null;
        std::int32_t height = -1; // 0 for a leaf, -1 while unused
        LayerMask layers = 0;
        std::uint32_t item = 0;

        bool IsLeaf() const { return child1 == Null; }
    };

    static constexpr int StackSize = 256;

    std::int32_t Allocate();
    void Free(std::int32_t node);
    void InsertLeaf(std::int32_t leaf);
    void RemoveLeaf(std::int32_t leaf);
    std::int32_t Balance(std::int32_t node);
    void Refit(std::int32_t node);
    int ValidateNode(std::int32_t node, bool& ok) const;
    std::int32_t BuildRange(std::size_t begin, std::size_t end, int depth);

    std::vector<Node> _nodes;
    std::int32_t _root = Null;
    std::int32_t _free = Null;
    int _leafCount = 0;
    std::vector<std::int32_t> _buildLeaves; // kept between rebuilds so a warm rebuild allocates nothing
    std::vector<Vector3> _buildCentres;
};

template <class Visit> void AabbTree::Query(const Aabb& box, LayerMask mask, Visit&& visit) const
{
    if (_root == Null) return;
    std::int32_t stack[StackSize];
    int top = 0;
    stack[top++] = _root;
    while (top > 0)
    {
        const Node& node = _nodes[stack[--top]];
        if ((node.layers & mask) == 0 || !node.box.Overlaps(box)) continue;
        if (node.IsLeaf())
        {
            if (!visit(node.item)) return;
        }
        else if (top + 2 <= StackSize)
        {
            stack[top++] = node.child1;
            stack[top++] = node.child2;
        }
    }
}

template <class Visit>
void AabbTree::RayCast(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                       LayerMask mask, Visit&& visit) const
{
    if (_root == Null) return;
    // A huge finite inverse instead of infinity keeps 0 * inverse from turning into NaN for axis-parallel
    // rays.
    Vector3 inv;
    for (int i = 0; i < 3; ++i)
        inv[i] = direction[i] != 0.0f ? 1.0f / direction[i] : (direction[i] < 0 ? -1e30f : 1e30f);
    const Vector3 g{grow, grow, grow};
    float limit = maxDistance;
    auto entry = [&](const Node& node, float& t)
    {
        if ((node.layers & mask) == 0) return false;
        const Vector3 lo = node.box.min - g;
        const Vector3 hi = node.box.max + g;
        const float ax = (lo.x - origin.x) * inv.x, bx = (hi.x - origin.x) * inv.x;
        const float ay = (lo.y - origin.y) * inv.y, by = (hi.y - origin.y) * inv.y;
        const float az = (lo.z - origin.z) * inv.z, bz = (hi.z - origin.z) * inv.z;
        const float tNear =
            std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
        const float tFar = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::max(az, bz));
        t = tNear;
        return tNear <= tFar && tNear <= limit;
    };
    struct Entry
    {
        std::int32_t node;
        float t;
    };
    Entry stack[StackSize];
    int top = 0;
    float t0;
    if (!entry(_nodes[_root], t0)) return;
    stack[top++] = {_root, t0};
    while (top > 0)
    {
        const Entry e = stack[--top];
        if (e.t > limit) continue;
        const Node& node = _nodes[e.node];
        if (node.IsLeaf())
        {
            limit = visit(node.item, limit);
            if (limit < 0.0f) return;
            continue;
        }
        float t1;
        float t2;
        const bool hit1 = entry(_nodes[node.child1], t1);
        const bool hit2 = entry(_nodes[node.child2], t2);
        if (top + 2 > StackSize) continue;
        if (hit1 && hit2)
        {
            // The nearer child goes on top so it is searched first and clips the farther one.
            if (t1 <= t2)
            {
                stack[top++] = {node.child2, t2};
                stack[top++] = {node.child1, t1};
            }
            else
            {
                stack[top++] = {node.child1, t1};
                stack[top++] = {node.child2, t2};
            }
        }
        else if (hit1)
            stack[top++] = {node.child1, t1};
        else if (hit2)
            stack[top++] = {node.child2, t2};
    }
}
} // namespace Engine
