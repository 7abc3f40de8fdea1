/*
 * Keeps leaves and inner nodes in one index-linked pool, where a proxy is simply the leaf's index,
 * and edits the tree by detaching and reinserting leaves. Insertion and removal both finish by
 * walking up to the root, rotating and recomputing each ancestor from its children. Two cheaper
 * paths avoid that work: SetBox only widens ancestors, and the whole-tree Refit later tightens
 * them in one bottom-up pass. Rebuild discards the inner nodes and splits the leaves afresh, while
 * Flatten copies the result into four-child nodes. Three flags tie these together: a change of
 * shape clears them all, whereas a mere box change leaves the wide layout and the refit order
 * usable.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
// Takes the most recently freed node, or grows the pool when none is free. Growing may move the
// pool, so a Node reference taken before this call must not be used after it.
std::int32_t AabbTree::Allocate()
{
    if (_free == Null)
    {
        _nodes.emplace_back();
        // The scratch of rebuilds, flattening and refits grows with the tree here, where shapes come, so that
        // the rebuild a later query runs allocates nothing.
        if (_buildLeaves.capacity() < _nodes.capacity())
        {
            // Sizing by capacity rather than size means this runs only when the pool itself has
            // grown. A wide node stands for at least one inner node, so the pool's capacity is
            // enough for _wide, and four times that for its lanes.
            const std::size_t nodes = _nodes.capacity();
            _buildLeaves.reserve(nodes);
            _buildCentres.reserve(nodes);
            _wide.reserve(nodes);
            _wideSource.reserve(4 * nodes);
            _refitOrder.reserve(nodes);
        }
        return static_cast<std::int32_t>(_nodes.size() - 1);
    }
    const std::int32_t node = _free;
    _free = _nodes[node].parent;
    // The reset matters beyond tidiness: a recycled inner node still holds its old children, and
    // IsLeaf goes by child1 alone.
    _nodes[node] = Node{};
    return node;
}

// Pushes the node onto the free list, which is threaded through `parent`. The link to the real
// parent is lost here, so read it first. Height -1 is how Rebuild's scan of the pool recognises an
// unused node.
void AabbTree::Free(std::int32_t node)
{
    _nodes[node].parent = _free;
    _nodes[node].height = -1;
    _free = node;
}

std::int32_t AabbTree::Create(const Aabb& box, std::uint32_t item, LayerMask layers)
{
    const std::int32_t leaf = Allocate();
    Node& n = _nodes[leaf];
    n.box = box;
    n.item = item;
    n.layers = layers;
    n.height = 0;
    // The box and layers must be in place by now, since the insertion picks a sibling by the box
    // and folds both into the ancestors.
    InsertLeaf(leaf);
    ++_leafCount;
    return leaf;
}

void AabbTree::Destroy(std::int32_t proxy)
{
    // Unlinking comes first because it needs the leaf's parent, which Free overwrites with the
    // free-list link.
    RemoveLeaf(proxy);
    Free(proxy);
    --_leafCount;
}

bool AabbTree::Move(std::int32_t proxy, const Aabb& box, const Vector3& displacement, float margin)
{
    // This early return leaves the stored box and the wide copy as they are, so a leaf that stays
    // within its margin keeps queries on the fast path.
    if (_nodes[proxy].box.Contains(box)) return false;
    RemoveLeaf(proxy);
    Aabb fat = box.Grown(margin);
    for (int i = 0; i < 3; ++i)
    {
        // Only the side faced by the motion is stretched. A box from 0 to 1 on x with margin 0.1
        // and displacement 0.5 is stored as -0.1 to 2.1; with displacement -0.5 it becomes -1.1 to
        // 1.1.
        const float ahead = 2.0f * displacement[i];
        if (ahead < 0.0f)
            fat.min[i] += ahead;
        else
            fat.max[i] += ahead;
    }
    _nodes[proxy].box = fat;
    // Unless the leaf was the root, its removal freed one inner node and the insertion takes it
    // back, so a move does not grow the pool.
    InsertLeaf(proxy);
    return true;
}

void AabbTree::SetLayers(std::int32_t proxy, LayerMask layers)
{
    // The links do not change, but the wide copy holds its own layer masks and WriteWideBoxes
    // rewrites bounds only. Dropping the copy forces a Flatten, which reads the new masks.
    ShapeChanged();
    _nodes[proxy].layers = layers;
    for (std::int32_t n = _nodes[proxy].parent; n != Null; n = _nodes[n].parent)
        Refit(n);
}

// Must run on every change of links or layers. Clearing _wideShape as well as _flat keeps a later
// Refit from writing boxes into lanes whose source nodes may have been moved or reused.
void AabbTree::ShapeChanged()
{
    _flat = false;
    _wideShape = false;
    _orderValid = false;
}

void AabbTree::SetBox(std::int32_t proxy, const Aabb& box)
{
    _flat = false;
    _needsRefit = true;
    _nodes[proxy].box = box;
    // The climb can stop at the first ancestor that already holds the box, because every inner box
    // contains its children's boxes and so all those above hold it too. _wideShape stays set,
    // which lets Refit freshen the wide copy in place.
    for (std::int32_t n = _nodes[proxy].parent; n != Null && !_nodes[n].box.Contains(box);
         n = _nodes[n].parent)
        _nodes[n].box = Aabb::Union(_nodes[n].box, box);
}

void AabbTree::Refit()
{
    _needsRefit = false;
    _cost = 0.0f;
    if (_root == Null) return;
    if (!_orderValid)
    {
        // Parents come before their children in this walk, so the reversed list refits bottom-up.
        _refitOrder.clear();
        std::int32_t stack[StackSize];
        int top = 0;
        stack[top++] = _root;
        while (top > 0)
        {
            const std::int32_t index = stack[--top];
            const Node& n = _nodes[index];
            if (n.IsLeaf()) continue;
            _refitOrder.push_back(index);
            if (top + 2 <= StackSize)
            {
                stack[top++] = n.child1;
                stack[top++] = n.child2;
            }
        }
        std::reverse(_refitOrder.begin(), _refitOrder.end());
        _orderValid = true;
    }
    // Children precede parents in this list, so each union reads boxes that are already tight.
    // Heights and layers are left alone, as SetBox cannot change them.
    for (const std::int32_t index : _refitOrder)
    {
        Node& n = _nodes[index];
        n.box = Aabb::Union(_nodes[n.child1].box, _nodes[n.child2].box);
        _cost += n.box.HalfArea();
    }
    if (_wideShape)
    {
        // Has to follow the loop above: a wide lane may copy an inner node's box, not just a
        // leaf's.
        WriteWideBoxes();
        _flat = true;
    }
}

// Copies current binary boxes into the existing lanes, leaving child links and layers untouched.
// It is valid only while _wideShape holds, as _wideSource names nodes by their index at the last
// Flatten.
void AabbTree::WriteWideBoxes()
{
    for (std::size_t w = 0; w < _wide.size(); ++w)
    {
        WideNode& wide = _wide[w];
        for (int lane = 0; lane < 4; ++lane)
        {
            const std::int32_t source = _wideSource[w * 4 + static_cast<std::size_t>(lane)];
            if (source == Null) continue;
            const Aabb& b = _nodes[source].box;
            wide.bounds[0][lane] = b.min.x;
            wide.bounds[1][lane] = b.min.y;
            wide.bounds[2][lane] = b.min.z;
            wide.bounds[3][lane] = b.max.x;
            wide.bounds[4][lane] = b.max.y;
            wide.bounds[5][lane] = b.max.z;
        }
    }
}

// Recomputes one inner node from its two children, which must already be right; callers therefore
// work from the bottom up. Not for leaves, which have no children to read.
void AabbTree::Refit(std::int32_t node)
{
    Node& n = _nodes[node];
    const Node& a = _nodes[n.child1];
    const Node& b = _nodes[n.child2];
    n.box = Aabb::Union(a.box, b.box);
    n.height = 1 + std::max(a.height, b.height);
    n.layers = a.layers | b.layers;
}

void AabbTree::InsertLeaf(std::int32_t leaf)
{
    ShapeChanged();
    if (_root == Null)
    {
        _root = leaf;
        _nodes[leaf].parent = Null;
        return;
    }
    // Walk down towards the sibling that makes the cheapest new parent, counting the growth of every
    // ancestor on the way (the surface-area cost).
    const Aabb leafBox = _nodes[leaf].box;
    std::int32_t index = _root;
    while (!_nodes[index].IsLeaf())
    {
        const Node& n = _nodes[index];
        const float area = n.box.HalfArea();
        const float combined = Aabb::Union(n.box, leafBox).HalfArea();
        // Stopping here is priced at twice the joint area, and going down at the child's own cost
        // plus twice the growth of this node. With area 10 and joint area 12, stopping costs 24; a
        // leaf child whose union with the new box is 6 costs 6 + 4 = 10, so the walk descends.
        const float cost = 2.0f * combined;
        const float inheritance = 2.0f * (combined - area);
        auto descendCost = [&](std::int32_t child)
        {
            const Node& c = _nodes[child];
            const float grown = Aabb::Union(leafBox, c.box).HalfArea();
            return (c.IsLeaf() ? grown : grown - c.box.HalfArea()) + inheritance;
        };
        const float cost1 = descendCost(n.child1);
        const float cost2 = descendCost(n.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    const std::int32_t sibling = index;
    const std::int32_t oldParent = _nodes[sibling].parent;
    // May relocate the pool, hence the plain indices above and the references taken only
    // afterwards.
    const std::int32_t newParent = Allocate();
    {
        Node& p = _nodes[newParent];
        p.parent = oldParent;
        p.child1 = sibling;
        p.child2 = leaf;
    }
    if (oldParent != Null)
    {
        Node& op = _nodes[oldParent];
        if (op.child1 == sibling)
            op.child1 = newParent;
        else
            op.child2 = newParent;
    }
    else
    {
        _root = newParent;
    }
    _nodes[sibling].parent = newParent;
    _nodes[leaf].parent = newParent;

    // Balance may put another node in this place, so the loop goes on from the node it returns.
    // The climb runs to the root even where the boxes stop changing, since heights and layers can
    // still differ.
    for (std::int32_t n = newParent; n != Null; n = _nodes[n].parent)
    {
        n = Balance(n);
        Refit(n);
    }
}

// Unhooks a leaf and frees its parent, whose other child moves up one level. The leaf itself is
// not freed and keeps its box, item and layers, so Move can insert it again under the same proxy.
void AabbTree::RemoveLeaf(std::int32_t leaf)
{
    ShapeChanged();
    if (leaf == _root)
    {
        _root = Null;
        return;
    }
    const std::int32_t parent = _nodes[leaf].parent;
    const std::int32_t grand = _nodes[parent].parent;
    const std::int32_t sibling =
        _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
    // The sibling's subtree is unchanged and becomes the whole tree, so no ancestor needs
    // refitting.
    if (grand == Null)
    {
        _root = sibling;
        _nodes[sibling].parent = Null;
        Free(parent);
        return;
    }
    Node& g = _nodes[grand];
    if (g.child1 == parent)
        g.child1 = sibling;
    else
        g.child2 = sibling;
    _nodes[sibling].parent = grand;
    Free(parent);
    for (std::int32_t n = grand; n != Null; n = _nodes[n].parent)
    {
        n = Balance(n);
        Refit(n);
    }
}

// Rotates the taller grandchild up when the two subtrees of `a` differ in height by more than one.
// Returns the node that now stands where `a` stood.
std::int32_t AabbTree::Balance(std::int32_t a)
{
    Node& A = _nodes[a];
    // The height may still be the one from before the current edit. That does no harm: a node of
    // height 1 had two leaves, and one insertion makes their heights differ by one at most.
    if (A.IsLeaf() || A.height < 2) return a;
    const std::int32_t b = A.child1;
    const std::int32_t c = A.child2;
    const int balance = _nodes[c].height - _nodes[b].height;

    auto rotateUp = [&](std::int32_t low, std::int32_t high)
    {
        // `high` (a child of a) takes a's place; the shorter of high's children moves down to a.
        Node& H = _nodes[high];
        const std::int32_t f = H.child1;
        const std::int32_t g = H.child2;
        H.child1 = a;
        H.parent = A.parent;
        A.parent = high;
        if (H.parent != Null)
        {
            Node& P = _nodes[H.parent];
            if (P.child1 == a)
                P.child1 = high;
            else
                P.child2 = high;
        }
        else
        {
            _root = high;
        }
        // The taller child stays high and the shorter one goes down, which is what lowers the
        // total. With low at height 1 and high at 3 over children of 2 and 1, `a` becomes 2 and
        // high stays 3, where `a` would have stood at 4.
        const bool fTaller = _nodes[f].height > _nodes[g].height;
        const std::int32_t up = fTaller ? f : g;
        const std::int32_t down = fTaller ? g : f;
        H.child2 = up;
        if (A.child1 == high)
            A.child1 = down;
        else
            A.child2 = down;
        _nodes[down].parent = a;
        (void)low;
        // `a` is now a child of `high`, so it must be refitted first.
        Refit(a);
        Refit(high);
        return high;
    };

    if (balance > 1) return rotateUp(b, c);
    if (balance < -1) return rotateUp(c, b);
    return a;
}

void AabbTree::Rebuild()
{
    ShapeChanged();
    if (_root == Null) return;
    _buildLeaves.clear();
    // Inner nodes go back to the free list while leaves keep their indices. n leaves need n - 1
    // inner nodes, exactly what is freed here, so BuildRange does not grow the pool.
    for (std::size_t i = 0; i < _nodes.size(); ++i)
    {
        const Node& n = _nodes[i];
        if (n.height < 0) continue;
        if (n.IsLeaf())
            _buildLeaves.push_back(static_cast<std::int32_t>(i));
        else
            Free(static_cast<std::int32_t>(i));
    }
    // Indexed by node number, not by position in _buildLeaves, so reordering the leaves leaves the
    // centres valid.
    _buildCentres.resize(_nodes.size());
    for (const std::int32_t leaf : _buildLeaves)
        _buildCentres[static_cast<std::size_t>(leaf)] = (_nodes[leaf].box.min + _nodes[leaf].box.max) * 0.5f;
    _root = BuildRange(0, _buildLeaves.size(), 0);
    _nodes[_root].parent = Null;
    _cost = 0.0f;
    for (const Node& n : _nodes)
        if (n.height > 0) _cost += n.box.HalfArea();
    _costAtRebuild = _cost;
    _needsRefit = false;
}

// Builds the subtree over _buildLeaves[begin, end) and returns its top node. The range must not be
// empty. Both halves get at least one leaf, so the recursion ends; each call reorders only its own
// range.
std::int32_t AabbTree::BuildRange(std::size_t begin, std::size_t end, int depth)
{
    if (end - begin == 1) return _buildLeaves[begin];
    const auto centre = [this](std::int32_t leaf) { return _buildCentres[static_cast<std::size_t>(leaf)]; };

    Aabb centres{centre(_buildLeaves[begin]), centre(_buildLeaves[begin])};
    for (std::size_t i = begin + 1; i < end; ++i)
    {
        const Vector3 c = centre(_buildLeaves[i]);
        centres = Aabb::Union(centres, {c, c});
    }
    const Vector3 extent = centres.max - centres.min;
    // The longest axis serves the median fallback below.
    const int longest = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);

    std::size_t split = begin + (end - begin) / 2;
    constexpr int Bins = 16;
    auto binOf = [&](std::int32_t leaf, int axis)
    {
        const float scale = Bins / extent[axis];
        // Over an extent of 8 the scale is 2, so a centre 3 from the low end falls in bin 6. The
        // centre at the very top computes to 16 and is clamped to bin 15.
        const int b = static_cast<int>((centre(leaf)[axis] - centres.min[axis]) * scale);
        return std::clamp(b, 0, Bins - 1);
    };
    // The cheapest of the Bins - 1 planes on each axis: area times count on both sides.
    float bestCost = std::numeric_limits<float>::infinity();
    int bestAxis = -1;
    int bestPlane = -1;
    // Deep down, or with every centre in one spot, the median split keeps the depth bounded.
    for (int axis = 0; axis < 3 && depth < 32; ++axis)
    {
        // An axis on which all centres coincide cannot separate them, and its scale would divide
        // by zero.
        if (!(extent[axis] > 0.0f)) continue;
        Aabb binBox[Bins];
        int binCount[Bins] = {};
        for (std::size_t i = begin; i < end; ++i)
        {
            const int b = binOf(_buildLeaves[i], axis);
            binBox[b] = binCount[b]++ == 0 ? _nodes[_buildLeaves[i]].box
                                           : Aabb::Union(binBox[b], _nodes[_buildLeaves[i]].box);
        }
        float rightArea[Bins];
        int rightCount[Bins];
        Aabb acc;
        int count = 0;
        // Sweeping from the right first stores, for each b, the area and count of bins b to 15.
        // The second sweep grows the left side and can then price every plane in one pass.
        for (int b = Bins - 1; b > 0; --b)
        {
            if (binCount[b] > 0) acc = count == 0 ? binBox[b] : Aabb::Union(acc, binBox[b]);
            count += binCount[b];
            rightArea[b] = count > 0 ? acc.HalfArea() : 0.0f;
            rightCount[b] = count;
        }
        count = 0;
        for (int b = 0; b < Bins - 1; ++b)
        {
            if (binCount[b] > 0) acc = count == 0 ? binBox[b] : Aabb::Union(acc, binBox[b]);
            count += binCount[b];
            // A plane with an empty side is no split at all. Otherwise the cost weighs each side's
            // area by its leaves: 3 leaves in area 2 against 1 leaf in area 5 gives 11.
            if (count == 0 || rightCount[b + 1] == 0) continue;
            const float cost = acc.HalfArea() * static_cast<float>(count) +
                               rightArea[b + 1] * static_cast<float>(rightCount[b + 1]);
            if (cost < bestCost)
            {
                bestCost = cost;
                bestAxis = axis;
                bestPlane = b;
            }
        }
    }
    if (bestAxis >= 0)
    {
        // Uses the same bin function as the counting, so the leaves fall on the sides that were
        // priced.
        const auto middle =
            std::partition(_buildLeaves.begin() + static_cast<std::ptrdiff_t>(begin),
                           _buildLeaves.begin() + static_cast<std::ptrdiff_t>(end),
                           [&](std::int32_t leaf) { return binOf(leaf, bestAxis) <= bestPlane; });
        split = static_cast<std::size_t>(middle - _buildLeaves.begin());
    }
    if (split == begin || split == end)
    {
        split = begin + (end - begin) / 2;
        std::nth_element(_buildLeaves.begin() + static_cast<std::ptrdiff_t>(begin),
                         _buildLeaves.begin() + static_cast<std::ptrdiff_t>(split),
                         _buildLeaves.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::int32_t a, std::int32_t b)
                         { return centre(a)[longest] < centre(b)[longest]; });
    }
    const std::int32_t left = BuildRange(begin, split, depth + 1);
    const std::int32_t right = BuildRange(split, end, depth + 1);
    // The node is taken after both recursions, when its children are complete and Refit can give
    // it final height, box and layers.
    const std::int32_t node = Allocate();
    Node& n = _nodes[node];
    n.child1 = left;
    n.child2 = right;
    _nodes[left].parent = node;
    _nodes[right].parent = node;
    Refit(node);
    return node;
}

void AabbTree::Flatten()
{
    _wide.clear();
    _wideSource.clear();
    _flat = false;
    _wideShape = false;
    if (_root == Null) return;
    if (_nodes[_root].IsLeaf())
    {
        // A lone leaf still needs a wide root to hang from.
        WideNode w{};
        for (int lane = 0; lane < 4; ++lane)
        {
            w.child[lane] = WideEmpty;
            w.layers[lane] = 0;
        }
        const Node& leaf = _nodes[_root];
        w.bounds[0][0] = leaf.box.min.x;
        w.bounds[1][0] = leaf.box.min.y;
        w.bounds[2][0] = leaf.box.min.z;
        w.bounds[3][0] = leaf.box.max.x;
        w.bounds[4][0] = leaf.box.max.y;
        w.bounds[5][0] = leaf.box.max.z;
        // Item 0 is stored as -2 and item 5 as -7, keeping clear of -1 for an empty lane. Items
        // must not exceed 2^31 - 2, or the value would no longer be negative and would read as a
        // wide node.
        w.child[0] = -2 - static_cast<std::int32_t>(leaf.item);
        w.layers[0] = leaf.layers;
        _wide.push_back(w);
        _wideSource.insert(_wideSource.end(), {_root, Null, Null, Null});
    }
    else
    {
        FlattenNode(_root);
    }
    _flat = true;
    _wideShape = true;
}

// Writes the wide node for binary inner node `node` (its children, or their children when they are inner
// nodes, the largest first) and returns its index.
std::int32_t AabbTree::FlattenNode(std::int32_t node)
{
    std::int32_t slots[4] = {_nodes[node].child1, _nodes[node].child2, Null, Null};
    int count = 2;
    while (count < 4)
    {
        int widest = -1;
        // Starting below zero lets an inner node of zero area be opened too.
        float area = -1.0f;
        for (int k = 0; k < count; ++k)
        {
            const Node& n = _nodes[slots[k]];
            if (!n.IsLeaf() && n.box.HalfArea() > area)
            {
                area = n.box.HalfArea();
                widest = k;
            }
        }
        if (widest < 0) break;
        const Node& n = _nodes[slots[widest]];
        // Opening a node replaces it by its two children, so each round fills one more lane. It
        // ends at four lanes or when only leaves are left.
        slots[widest] = n.child1;
        slots[count++] = n.child2;
    }
    // The index is claimed before the recursion, which puts the root at 0, where the wide walks
    // start. Appending the four sources at the same moment keeps lane k of node w at _wideSource[4
    // * w + k].
    const auto index = static_cast<std::int32_t>(_wide.size());
    _wide.emplace_back();
    _wideSource.insert(_wideSource.end(), {slots[0], slots[1], slots[2], slots[3]});
    WideNode w{};
    for (int lane = 0; lane < 4; ++lane)
    {
        w.child[lane] = WideEmpty;
        // Zero layers keep an empty lane out of every query: no mask can meet them, whatever its
        // zeroed bounds would say.
        w.layers[lane] = 0;
        for (float(&row)[4] : w.bounds)
            row[lane] = 0.0f;
    }
    for (int k = 0; k < count; ++k)
    {
        const Node& n = _nodes[slots[k]];
        w.bounds[0][k] = n.box.min.x;
        w.bounds[1][k] = n.box.min.y;
        w.bounds[2][k] = n.box.min.z;
        w.bounds[3][k] = n.box.max.x;
        w.bounds[4][k] = n.box.max.y;
        w.bounds[5][k] = n.box.max.z;
        w.layers[k] = n.layers;
        w.child[k] = n.IsLeaf() ? -2 - static_cast<std::int32_t>(n.item) : FlattenNode(slots[k]);
    }
    // The node is filled in a local and stored last, because the recursive calls append to _wide
    // and could move it.
    _wide[static_cast<std::size_t>(index)] = w;
    return index;
}

// Returns the number of leaves below `node` and clears `ok` on a broken rule; it never sets it, so
// one failure sticks.
int AabbTree::ValidateNode(std::int32_t node, bool& ok) const
{
    const Node& n = _nodes[node];
    if (n.IsLeaf())
    {
        if (n.height != 0) ok = false;
        return 1;
    }
    const Node& a = _nodes[n.child1];
    const Node& b = _nodes[n.child2];
    if (a.parent != node || b.parent != node) ok = false;
    if (n.height != 1 + std::max(a.height, b.height)) ok = false;
    // Containment rather than equality, as SetBox may leave inner boxes loose. Layers are compared
    // exactly.
    if (!n.box.Contains(a.box) || !n.box.Contains(b.box)) ok = false;
    if (n.layers != (a.layers | b.layers)) ok = false;
    return ValidateNode(n.child1, ok) + ValidateNode(n.child2, ok);
}

bool AabbTree::Validate() const
{
    if (_root == Null) return _leafCount == 0;
    bool ok = _nodes[_root].parent == Null;
    const int leaves = ValidateNode(_root, ok);
    // The count catches leaves that were lost or linked twice, which the checks on single nodes
    // could miss.
    return ok && leaves == _leafCount;
}
} // namespace Engine
