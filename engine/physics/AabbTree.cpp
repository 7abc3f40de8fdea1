#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
std::int32_t AabbTree::Allocate()
{
    if (_free == Null)
    {
        _nodes.emplace_back();
        return static_cast<std::int32_t>(_nodes.size() - 1);
    }
    const std::int32_t node = _free;
    _free = _nodes[node].parent;
    _nodes[node] = Node{};
    return node;
}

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
    InsertLeaf(leaf);
    ++_leafCount;
    return leaf;
}

void AabbTree::Destroy(std::int32_t proxy)
{
    RemoveLeaf(proxy);
    Free(proxy);
    --_leafCount;
}

bool AabbTree::Move(std::int32_t proxy, const Aabb& box, const Vector3& displacement, float margin)
{
    if (_nodes[proxy].box.Contains(box)) return false;
    RemoveLeaf(proxy);
    Aabb fat = box.Grown(margin);
    for (int i = 0; i < 3; ++i)
    {
        const float ahead = 2.0f * displacement[i];
        if (ahead < 0.0f)
            fat.min[i] += ahead;
        else
            fat.max[i] += ahead;
    }
    _nodes[proxy].box = fat;
    InsertLeaf(proxy);
    return true;
}

void AabbTree::SetLayers(std::int32_t proxy, LayerMask layers)
{
    _nodes[proxy].layers = layers;
    for (std::int32_t n = _nodes[proxy].parent; n != Null; n = _nodes[n].parent)
        Refit(n);
}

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

    for (std::int32_t n = newParent; n != Null; n = _nodes[n].parent)
    {
        n = Balance(n);
        Refit(n);
    }
}

void AabbTree::RemoveLeaf(std::int32_t leaf)
{
    if (leaf == _root)
    {
        _root = Null;
        return;
    }
    const std::int32_t parent = _nodes[leaf].parent;
    const std::int32_t grand = _nodes[parent].parent;
    const std::int32_t sibling =
        _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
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
        Refit(a);
        Refit(high);
        return high;
    };

    if (balance > 1) return rotateUp(b, c);
    if (balance < -1) return rotateUp(c, b);
    return a;
}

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
    if (!n.box.Contains(a.box) || !n.box.Contains(b.box)) ok = false;
    if (n.layers != (a.layers | b.layers)) ok = false;
    return ValidateNode(n.child1, ok) + ValidateNode(n.child2, ok);
}

bool AabbTree::Validate() const
{
    if (_root == Null) return _leafCount == 0;
    bool ok = _nodes[_root].parent == Null;
    const int leaves = ValidateNode(_root, ok);
    return ok && leaves == _leafCount;
}
} // namespace Engine
