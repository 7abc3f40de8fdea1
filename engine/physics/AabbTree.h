#pragma once

#include "engine/core/Compat.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>
#include <emmintrin.h>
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
    // Gives a leaf exactly this box and grows its ancestors only as far as needed to hold it, so queries stay
    // right while the inner boxes grow loose until the next Refit. Meant for leaves that move every step:
    // it costs a few steps up the tree instead of a reinsertion. Makes the four-wide copy stale.
    void SetBox(std::int32_t proxy, const Aabb& box);
    // Shrinks every inner box back to the union of its children (O(n), no rotations). When the tree's shape
    // is the one last flattened, the four-wide copy gets the new boxes in place and is fresh again.
    void Refit();
    // Whether a SetBox came since the last Refit.
    bool NeedsRefit() const { return _needsRefit; }
    // The sum of the inner boxes' half areas (the query cost measure) after the last Refit or Rebuild, and
    // right after the last Rebuild (0 before the first): their ratio tells how far refitting let it decay.
    float Cost() const { return _cost; }
    float CostAtRebuild() const { return _costAtRebuild; }
    void SetLayers(std::int32_t proxy, LayerMask layers);
    // Rebuilds every inner node top-down by the surface-area rule (binned), which gives a much tighter
    // tree than one grown leaf by leaf. Proxies stay valid. Costs about n log n; meant for after bulk
    // changes, not for every step.
    void Rebuild();
    // Makes the read-only four-wide copy of the tree that queries walk with vector instructions (about
    // three times faster than the binary tree). Any change to the tree's shape makes the copy stale and
    // queries fall back to the binary tree until the next Flatten. Costs O(n).
    void Flatten();
    bool IsFlat() const { return _flat; }

    const Aabb& StoredBox(std::int32_t proxy) const { return _nodes[proxy].box; }
    std::uint32_t Item(std::int32_t proxy) const { return _nodes[proxy].item; }
    // Height of the root (0 for one leaf, -1 when empty).
    int Height() const { return _root == Null ? -1 : _nodes[_root].height; }
    int LeafCount() const { return _leafCount; }
    // Checks parent links, heights, boxes and layer unions (tests).
    bool Validate() const;

    // Queries take the four-wide copy when it is fresh, the binary tree otherwise; both give the same leaves.
    // Calls visit(item) for every leaf whose box overlaps `box` and whose layers meet `mask`; visit returns
    // false to stop.
    template <class Visit> void Query(const Aabb& box, LayerMask mask, Visit&& visit) const;

    // Walks the leaves whose boxes, grown by `grow`, the ray (unit direction) enters within the current
    // distance limit, nearest subtree first. visit(item, limit) returns the new limit: the same to go on,
    // a smaller one to clip the ray, a negative one to stop.
    template <class Visit>
    void RayCast(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                 LayerMask mask, Visit&& visit) const;
    // The same leaves for a query that wants all of them (its limit never shrinks), in no particular order:
    // the walk skips ordering the children by distance. visit(item) returns false to stop.
    template <class Visit>
    void RayCastAll(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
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

    // Up to four children, their boxes stored axis by axis so that one node is tested with four-lane
    // vector operations. A child is a wide node (>= 0), a leaf (-2 - item) or empty (-1, layers 0).
    struct alignas(16) WideNode
    {
        // Rows: min x, min y, min z, max x, max y, max z; columns: the four children.
        float bounds[6][4];
        std::int32_t child[4];
        LayerMask layers[4];
    };
    static constexpr std::int32_t WideEmpty = -1;
    static std::uint32_t WideItem(std::int32_t child) { return static_cast<std::uint32_t>(-2 - child); }

    // A ray set up for slab tests of four children at once.
    struct WideRay
    {
        int nearRow[3] = {};
        int farRow[3] = {};
        __m128 inv[3] = {};
        __m128 nearOrigin[3] = {};
        __m128 farOrigin[3] = {};
        __m128i layerMask = _mm_setzero_si128();

        WideRay(const Vector3& origin, const Vector3& direction, float grow, LayerMask mask);
        // The lanes of the children of `n` that the ray enters before `limit` and whose layers meet the mask
        // (all bits set), and their entry distances.
        __m128i Enter(const WideNode& n, __m128 limit, __m128& near) const;
    };

    std::int32_t FlattenNode(std::int32_t node);
    void ShapeChanged();
    void WriteWideBoxes();
    // The four signed integers in falling order.
    static __m128i SortDescending(__m128i v)
    {
        auto exchange = [](__m128i x, __m128i y, __m128i takeMax, __m128i takeMin)
        {
            const __m128i greater = _mm_cmpgt_epi32(x, y);
            const __m128i mx = _mm_or_si128(_mm_and_si128(greater, x), _mm_andnot_si128(greater, y));
            const __m128i mn = _mm_or_si128(_mm_and_si128(greater, y), _mm_andnot_si128(greater, x));
            const __m128i keep = _mm_andnot_si128(_mm_or_si128(takeMax, takeMin), x);
            return _mm_or_si128(_mm_or_si128(_mm_and_si128(takeMax, mx), _mm_and_si128(takeMin, mn)), keep);
        };
        // Pairs (0,1) and (2,3), then (0,2) and (1,3), then (1,2); the larger goes to the lower lane.
        v = exchange(v, _mm_shuffle_epi32(v, 0xB1), _mm_setr_epi32(-1, 0, -1, 0),
                     _mm_setr_epi32(0, -1, 0, -1));
        v = exchange(v, _mm_shuffle_epi32(v, 0x4E), _mm_setr_epi32(-1, -1, 0, 0),
                     _mm_setr_epi32(0, 0, -1, -1));
        v = exchange(v, _mm_shuffle_epi32(v, 0xD8), _mm_setr_epi32(0, -1, 0, 0), _mm_setr_epi32(0, 0, -1, 0));
        return v;
    }
    template <class Visit> void QueryWide(const Aabb& box, LayerMask mask, Visit&& visit) const;
    // Visits, in no particular order, every leaf under the wide nodes whose lanes(node) bits take it in;
    // visit(item) returns false to stop.
    template <class Lanes, class Visit> void WalkWide(Lanes&& lanes, Visit&& visit) const;
    template <class Visit>
    void RayCastWide(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                     LayerMask mask, Visit&& visit) const;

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
    std::vector<WideNode> _wide;
    std::vector<std::int32_t> _wideSource; // the binary node behind each wide lane (Null for an empty lane)
    std::vector<std::int32_t> _refitOrder; // inner nodes, children before parents
    float _cost = 0.0f;
    float _costAtRebuild = 0.0f;
    bool _flat = false;       // the wide copy is fresh
    bool _wideShape = false;  // the wide copy has the binary tree's shape (its boxes may be stale)
    bool _orderValid = false; // _refitOrder matches the tree's shape
    bool _needsRefit = false;
};

template <class Visit> void AabbTree::Query(const Aabb& box, LayerMask mask, Visit&& visit) const
{
    if (_root == Null) return;
    if (_flat)
    {
        QueryWide(box, mask, visit);
        return;
    }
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
    if (_flat)
    {
        RayCastWide(origin, direction, maxDistance, grow, mask, visit);
        return;
    }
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
        float t1 = 0.0f;
        float t2 = 0.0f;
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
template <class Visit> void AabbTree::QueryWide(const Aabb& box, LayerMask mask, Visit&& visit) const
{
    const __m128 qMinX = _mm_set1_ps(box.min.x), qMinY = _mm_set1_ps(box.min.y),
                 qMinZ = _mm_set1_ps(box.min.z);
    const __m128 qMaxX = _mm_set1_ps(box.max.x), qMaxY = _mm_set1_ps(box.max.y),
                 qMaxZ = _mm_set1_ps(box.max.z);
    const __m128i layerMask = _mm_set1_epi32(mask);
    auto lanes = [&](const WideNode& n)
    {
        __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(n.bounds[0]), qMaxX),
                               _mm_cmpge_ps(_mm_load_ps(n.bounds[3]), qMinX));
        in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_load_ps(n.bounds[1]), qMaxY),
                                       _mm_cmpge_ps(_mm_load_ps(n.bounds[4]), qMinY)));
        in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_load_ps(n.bounds[2]), qMaxZ),
                                       _mm_cmpge_ps(_mm_load_ps(n.bounds[5]), qMinZ)));
        const __m128i layers = _mm_load_si128(reinterpret_cast<const __m128i*>(n.layers));
        const __m128i noLayer = _mm_cmpeq_epi32(_mm_and_si128(layers, layerMask), _mm_setzero_si128());
        return _mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(noLayer), in));
    };
    WalkWide(lanes, visit);
}

template <class Lanes, class Visit> void AabbTree::WalkWide(Lanes&& lanes, Visit&& visit) const
{
    std::int32_t stack[StackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0)
    {
        const WideNode& n = _wide[static_cast<std::size_t>(stack[--top])];
        int bits = lanes(n);
        while (bits != 0)
        {
            const int lane = __builtin_ctz(static_cast<unsigned>(bits));
            bits &= bits - 1;
            const std::int32_t child = n.child[lane];
            if (child >= 0)
            {
                if (top < StackSize) stack[top++] = child;
            }
            else if (!visit(WideItem(child)))
            {
                return;
            }
        }
    }
}

template <class Visit>
void AabbTree::RayCastWide(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                           LayerMask mask, Visit&& visit) const
{
    const WideRay r(origin, direction, grow, mask);
    float limit = maxDistance;
    struct Entry
    {
        std::int32_t child;
        float t;
    };
    Entry stack[StackSize];
    int top = 0;
    // The entry being searched stays out of the stack: the nearest child found goes straight on.
    Entry current{0, 0.0f};
    for (;;)
    {
        if (current.child < 0)
        {
            limit = visit(WideItem(current.child), limit);
            if (limit < 0.0f) return;
        }
        else if (top + 4 <= StackSize)
        {
            const WideNode& n = _wide[static_cast<std::size_t>(current.child)];
            __m128 near;
            const __m128i entered = r.Enter(n, _mm_set1_ps(limit), near);
            const int bits = _mm_movemask_ps(_mm_castsi128_ps(entered));
            if (bits != 0)
            {
                // Children entered go on the stack farthest first, the nearest is searched next. Without
                // branches: each entry distance (not negative, so its bits order like integers) carries its
                // lane in the two lowest bits, missed lanes become -1, and a five-step network puts the keys
                // in falling order; a minimum over the same keys gives the nearest at once. Clearing two bits
                // only lowers a distance, which keeps pruning safe.
                const __m128i keysHit = _mm_or_si128(
                    _mm_and_si128(_mm_castps_si128(near), _mm_set1_epi32(~3)), _mm_setr_epi32(0, 1, 2, 3));
                const __m128i keys = _mm_or_si128(_mm_and_si128(entered, keysHit),
                                                  _mm_andnot_si128(entered, _mm_set1_epi32(-1)));
                const __m128 forMin = _mm_castsi128_ps(_mm_or_si128(
                    _mm_and_si128(entered, keysHit), _mm_andnot_si128(entered, _mm_set1_epi32(0x7f7fffff))));
                __m128 m =
                    _mm_min_ps(forMin, _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(forMin), 0x4E)));
                m = _mm_min_ps(m, _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(m), 0xB1)));
                const std::int32_t nearest = _mm_cvtsi128_si32(_mm_castps_si128(m));
                alignas(16) std::int32_t sorted[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(sorted), SortDescending(keys));
                for (int k = 0; k < 4; ++k)
                {
                    const std::int32_t key = sorted[k];
                    stack[top + k] = {n.child[key & 3], std::bit_cast<float>(key & ~3)};
                }
                // Four lanes: a table beats the library's bit count on machines without a count instruction.
                constexpr int LaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
                top += LaneCount[bits] - 1;
                current = {n.child[nearest & 3], std::bit_cast<float>(nearest & ~3)};
                continue;
            }
        }
        do
        {
            if (top == 0) return;
            current = stack[--top];
        } while (current.t > limit);
    }
}
inline AabbTree::WideRay::WideRay(const Vector3& origin, const Vector3& direction, float grow, LayerMask mask)
{
    auto inverse = [](float d) { return d != 0.0f ? 1.0f / d : (d < 0 ? -1e30f : 1e30f); };
    // For each axis the plane met first is the min plane when the ray runs towards +, the max plane
    // otherwise; growing a box by `grow` moves each plane outwards, the same as moving the origin inwards.
    const float dir[3] = {direction.x, direction.y, direction.z};
    const float org[3] = {origin.x, origin.y, origin.z};
    for (int a = 0; a < 3; ++a)
    {
        const bool forward = dir[a] >= 0.0f;
        nearRow[a] = forward ? a : a + 3;
        farRow[a] = forward ? a + 3 : a;
        inv[a] = _mm_set1_ps(inverse(dir[a]));
        nearOrigin[a] = _mm_set1_ps(org[a] + (forward ? grow : -grow));
        farOrigin[a] = _mm_set1_ps(org[a] + (forward ? -grow : grow));
    }
    layerMask = _mm_set1_epi32(mask);
}

inline __m128i AabbTree::WideRay::Enter(const WideNode& n, __m128 limit, __m128& near) const
{
    const __m128 nx = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[nearRow[0]]), nearOrigin[0]), inv[0]);
    const __m128 ny = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[nearRow[1]]), nearOrigin[1]), inv[1]);
    const __m128 nz = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[nearRow[2]]), nearOrigin[2]), inv[2]);
    const __m128 fx = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[farRow[0]]), farOrigin[0]), inv[0]);
    const __m128 fy = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[farRow[1]]), farOrigin[1]), inv[1]);
    const __m128 fz = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.bounds[farRow[2]]), farOrigin[2]), inv[2]);
    near = _mm_max_ps(_mm_max_ps(nx, ny), _mm_max_ps(nz, _mm_setzero_ps()));
    const __m128 far = _mm_min_ps(_mm_min_ps(fx, fy), _mm_min_ps(fz, limit));
    const __m128i layers = _mm_load_si128(reinterpret_cast<const __m128i*>(n.layers));
    const __m128i noLayer = _mm_cmpeq_epi32(_mm_and_si128(layers, layerMask), _mm_setzero_si128());
    return _mm_andnot_si128(noLayer, _mm_castps_si128(_mm_cmple_ps(near, far)));
}

template <class Visit>
void AabbTree::RayCastAll(const Vector3& origin, const Vector3& direction, float maxDistance, float grow,
                          LayerMask mask, Visit&& visit) const
{
    if (_root == Null) return;
    if (!_flat)
    {
        RayCast(origin, direction, maxDistance, grow, mask,
                [&](std::uint32_t item, float limit) { return visit(item) ? limit : -1.0f; });
        return;
    }
    const WideRay r(origin, direction, grow, mask);
    const __m128 limit = _mm_set1_ps(maxDistance);
    WalkWide(
        [&](const WideNode& n)
        {
            __m128 near;
            return _mm_movemask_ps(_mm_castsi128_ps(r.Enter(n, limit, near)));
        },
        visit);
}
} // namespace Engine
