/*
 * Compares an AabbTree with a brute-force scan over a plain list of the same boxes. Churn applies
 * random changes to both sides, then box queries and ray walks must report the same items as the
 * scan, first from the binary tree and then from its flattened copy. Changing boxes makes that
 * copy stale, so the tests also follow the sequence of setting boxes, refitting, flattening and
 * rebuilding. The fixture's random generator is shared by the churn and the queries, so adding a
 * draw anywhere changes what follows it.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Engine;

namespace
{
// A tree next to a plain list of the same boxes, churned at random, so every query can be checked against
// a scan of the list.
class AabbTreeChurn : public ::testing::Test
{
protected:
    // A leaf's index in the list is the item number the tree reports for it. Destroyed leaves are
    // therefore only marked as dead and never erased, which would shift the numbers of those
    // behind them.
    struct Leaf
    {
        std::int32_t proxy;
        Aabb box;
        LayerMask layers;
        bool live;
    };

    Aabb RandomBox()
    {
        const Vector3 c{_coord(_rng), _coord(_rng), _coord(_rng)};
        const Vector3 e{_size(_rng), _size(_rng), _size(_rng)};
        return {c - e, c + e};
    }
    LayerMask RandomLayers() { return MaskOfLayer(static_cast<int>(_rng() % 4)); }

    void Churn(int steps)
    {
        for (int s = 0; s < steps; ++s)
        {
            // Out of ten values, four create a leaf, two destroy one, three move one and one
            // changes its layers. A step that picks a dead leaf does nothing.
            const unsigned op = _rng() % 10;
            if (op < 4 || _leaves.empty())
            {
                const Aabb box = RandomBox();
                const LayerMask layers = RandomLayers();
                const auto item = static_cast<std::uint32_t>(_leaves.size());
                _leaves.push_back({_tree.Create(box, item, layers), box, layers, true});
            }
            else
            {
                Leaf& leaf = _leaves[_rng() % _leaves.size()];
                if (!leaf.live) continue;
                if (op < 6)
                {
                    _tree.Destroy(leaf.proxy);
                    leaf.live = false;
                }
                else if (op < 9)
                {
                    const Vector3 shift{_step(_rng), _step(_rng), _step(_rng)};
                    leaf.box = {leaf.box.min + shift, leaf.box.max + shift};
                    // The tree may store a larger box than the one given here, which is why most
                    // checks read StoredBox instead of the leaf's own box.
                    _tree.Move(leaf.proxy, leaf.box, shift, 0.1f);
                }
                else
                {
                    leaf.layers = RandomLayers();
                    _tree.SetLayers(leaf.proxy, leaf.layers);
                }
            }
        }
    }

    AabbTree _tree;
    std::vector<Leaf> _leaves;
    // The fixed seed repeats the same sequence on each run, so a failing round or query number can
    // be reproduced.
    std::mt19937 _rng{11};
    std::uniform_real_distribution<float> _coord{-50.0f, 50.0f};
    std::uniform_real_distribution<float> _size{0.1f, 3.0f};
    std::uniform_real_distribution<float> _step{-0.5f, 0.5f};
};

// Reference answer for the ray walks: cuts the ray against the box's pair of planes on each axis
// and keeps the stretch inside all three. A ray along +x from 0 is inside a box from x 2 to 4
// between distances 2 and 4, so it enters if the other axes fit and maxDistance is at least 2.
bool RayEntersBox(const Aabb& b, const Vector3& o, const Vector3& d, float maxDistance)
{
    // Starting at 0 leaves out boxes behind the origin.
    float lo = 0.0f;
    float hi = maxDistance;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to these planes never crosses them, so it only has to start between them.
        // Dividing would give 0/0 for an origin lying on a plane.
        if (d[i] == 0.0f)
        {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float t1 = (b.min[i] - o[i]) / d[i];
        float t2 = (b.max[i] - o[i]) / d[i];
        // Along a negative direction the far plane is computed first.
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    }
    // Touching counts as entering. With a maxDistance of 0 this holds only for boxes that contain
    // the origin.
    return lo <= hi;
}
} // namespace

TEST_F(AabbTreeChurn, StaysBalancedAndConsistentThroughInsertsMovesAndRemovals)
{
    for (int round = 0; round < 20; ++round)
    {
        Churn(200);
        ASSERT_TRUE(_tree.Validate()) << "round " << round;
        // A rebuild keeps every proxy and leaves a tree that later changes can keep growing.
        if (round % 5 == 4)
        {
            _tree.Rebuild();
            ASSERT_TRUE(_tree.Validate()) << "rebuilt, round " << round;
            for (const Leaf& l : _leaves)
            {
                if (l.live)
                {
                    ASSERT_TRUE(_tree.StoredBox(l.proxy).Contains(l.box));
                }
            }
        }
        const auto live = std::count_if(_leaves.begin(), _leaves.end(), [](const Leaf& l) { return l.live; });
        ASSERT_EQ(_tree.LeafCount(), live);
        // A balanced tree of n leaves is far below n levels; a degenerate (list-like) one is not.
        if (live > 1)
        {
            // For 256 live leaves the limit is 2 * 8 + 2 = 18 levels.
            EXPECT_LE(_tree.Height(), 2.0 * std::log2(static_cast<double>(live)) + 2) << round;
        }
    }
}

TEST_F(AabbTreeChurn, BoxQueriesFindExactlyTheOverlappingLeavesOfTheMask)
{
    Churn(3000);
    // The binary tree first, then its four-wide copy: both must give the same leaves.
    for (int q = 0; q < 400; ++q)
    {
        if (q == 200)
        {
            // The tree must not change after this, or the remaining queries would no longer test
            // the copy.
            _tree.Flatten();
            ASSERT_TRUE(_tree.IsFlat());
        }
        const Aabb query = RandomBox().Grown(static_cast<float>(q % 5));
        const LayerMask mask = q % 3 == 0 ? AllLayers : RandomLayers() | RandomLayers();
        std::vector<std::uint32_t> found;
        _tree.Query(query, mask,
                    [&](std::uint32_t item)
                    {
                        found.push_back(item);
                        // Returning true lets the query go on to the next leaf.
                        return true;
                    });
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < _leaves.size(); ++i)
        {
            const Leaf& l = _leaves[i];
            // The tree may hold a leaf in a box grown by a move; the leaf's own box must be inside it.
            if (l.live && (l.layers & mask) && _tree.StoredBox(l.proxy).Overlaps(query))
                expected.push_back(i);
        }
        std::sort(found.begin(), found.end());
        // The expected items are already in ascending order. Comparing whole lists also catches a
        // leaf that was reported twice.
        ASSERT_EQ(found, expected) << "query " << q;
    }
}

TEST_F(AabbTreeChurn, RayWalksVisitEveryEnteredLeafAndHonourClippingAndStops)
{
    Churn(3000);
    _tree.Rebuild();
    ASSERT_TRUE(_tree.Validate());
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> grow(0.0f, 2.0f);
    // The binary tree first, then its four-wide copy; odd rays are swept boxes (grown leaves).
    for (int q = 0; q < 400; ++q)
    {
        if (q == 200) _tree.Flatten();
        const float g = q % 2 == 0 ? 0.0f : grow(_rng);
        const LayerMask mask = q % 3 == 0 ? AllLayers : RandomLayers() | RandomLayers();
        const Vector3 o{_coord(_rng), _coord(_rng), _coord(_rng)};
        Vector3 d{unit(_rng), unit(_rng), unit(_rng)};
        if (q % 7 == 0) d = {1, 0, 0}; // axis-parallel rays take the finite-inverse path
        d = d.Normalized();
        const float maxDistance = 60.0f;
        // Uses the stored box grown by g, the same box the walk is asked to test, and takes the
        // distance as a parameter so that it can also answer for a ray of length 0.
        auto entered = [&](std::uint32_t i, float distance)
        {
            return _leaves[i].live && (_leaves[i].layers & mask) != 0 &&
                   RayEntersBox(_tree.StoredBox(_leaves[i].proxy).Grown(g), o, d, distance);
        };

        std::vector<std::uint32_t> found;
        auto collect = [&](std::uint32_t item, float limit)
        {
            found.push_back(item);
            // Handing the limit back unchanged keeps the ray at full length, so no leaf is cut
            // off.
            return limit;
        };
        _tree.RayCast(o, d, maxDistance, g, mask, collect);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < _leaves.size(); ++i)
            if (entered(i, maxDistance)) expected.push_back(i);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "ray " << q;

        // The unordered walk of the every-hit queries finds the same leaves, each once.
        std::vector<std::uint32_t> all;
        _tree.RayCastAll(o, d, maxDistance, g, mask,
                         [&](std::uint32_t item)
                         {
                             all.push_back(item);
                             return true;
                         });
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, expected) << "every-hit ray " << q;
        // The checks below expect at least one visit.
        if (expected.empty()) continue;
        int allStops = 0;
        // The counter is never below 0, so this returns false at the first leaf, and the walk must
        // end there with a count of 1.
        _tree.RayCastAll(o, d, maxDistance, g, mask, [&](std::uint32_t) { return ++allStops < 0; });
        EXPECT_EQ(allStops, 1);

        // Clipping to distance 0 at the first leaf leaves only the leaves the origin is already inside.
        int visits = 0;
        auto clip = [&](std::uint32_t, float)
        {
            ++visits;
            return 0.0f;
        };
        _tree.RayCast(o, d, maxDistance, g, mask, clip);
        int startInside = 0;
        for (std::uint32_t i : expected)
            startInside += entered(i, 0.0f);
        EXPECT_GE(visits, 1);
        // The first leaf visited need not contain the origin, hence the extra one: with two boxes
        // around the origin, at most three visits.
        EXPECT_LE(visits, std::max(1, startInside + 1)) << "ray " << q;

        int stops = 0;
        auto stop = [&](std::uint32_t, float)
        {
            ++stops;
            // A negative limit ends the walk at once, unlike 0, which still admits leaves around
            // the origin.
            return -1.0f;
        };
        _tree.RayCast(o, d, maxDistance, g, mask, stop);
        EXPECT_EQ(stops, 1);
    }
}

TEST_F(AabbTreeChurn, LeavesGivenBoxesInPlaceAreFoundBeforeAndAfterARefit)
{
    Churn(2000);
    _tree.Rebuild();
    _tree.Flatten();
    // Tests the tree in whatever state it is in, stale or refitted. A failed ASSERT only leaves
    // this lambda, so the rounds after it still run.
    auto check = [&](const char* stage, int round)
    {
        ASSERT_TRUE(_tree.Validate()) << stage << ", round " << round;
        for (int q = 0; q < 50; ++q)
        {
            const Aabb query = RandomBox().Grown(static_cast<float>(q % 4));
            std::vector<std::uint32_t> found;
            _tree.Query(query, AllLayers,
                        [&](std::uint32_t item)
                        {
                            found.push_back(item);
                            return true;
                        });
            std::vector<std::uint32_t> expected;
            for (std::uint32_t i = 0; i < _leaves.size(); ++i)
                if (_leaves[i].live && _leaves[i].box.Overlaps(query)) expected.push_back(i);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << stage << ", round " << round << ", query " << q;
        }
    };
    std::uniform_real_distribution<float> drift(0.0f, 1.5f);
    for (int round = 0; round < 8; ++round)
    {
        // Every leaf drifts the same way, as a crowd does, some much further than their neighbours.
        for (Leaf& leaf : _leaves)
        {
            if (!leaf.live) continue;
            // The drift is never negative in x and z, so the leaves travel together, and those
            // whose proxy number divides by 3 go up to four times as far in z.
            const Vector3 shift{drift(_rng), 0.1f * _step(_rng),
                                drift(_rng) * (leaf.proxy % 3 == 0 ? 4.0f : 1.0f)};
            leaf.box = {leaf.box.min + shift, leaf.box.max + shift};
            _tree.SetBox(leaf.proxy, leaf.box);
        }
        EXPECT_FALSE(_tree.IsFlat()) << "the wide copy holds the old boxes";
        EXPECT_TRUE(_tree.NeedsRefit());
        check("moved", round);
        // True in rounds 2 and 5.
        if (round % 3 == 2)
        {
            // A leaf coming in between changes the tree's shape: the refit cannot refresh the copy in place.
            const Aabb box = RandomBox();
            _leaves.push_back({_tree.Create(box, static_cast<std::uint32_t>(_leaves.size()), MaskOfLayer(0)),
                               box, MaskOfLayer(0), true});
            _tree.Refit();
            EXPECT_FALSE(_tree.IsFlat());
            // Builds a new copy, since the next round's refit needs one of the same shape to
            // refresh.
            _tree.Flatten();
        }
        else
        {
            _tree.Refit();
            EXPECT_TRUE(_tree.IsFlat()) << "same shape: the copy gets the new boxes in place";
        }
        EXPECT_FALSE(_tree.NeedsRefit());
        check("refitted", round);
        for (const Leaf& l : _leaves)
        {
            if (l.live)
            {
                // Two boxes that contain each other are equal, so the refit has added no margin.
                ASSERT_TRUE(_tree.StoredBox(l.proxy).Contains(l.box) &&
                            l.box.Contains(_tree.StoredBox(l.proxy)));
            }
        }
    }
    // The crowd has spread apart: the refitted tree costs more to search than a fresh build of it.
    const float refitted = _tree.Cost();
    EXPECT_GT(refitted, 0.0f);
    _tree.Rebuild();
    EXPECT_LT(_tree.Cost(), refitted);
    // Nothing has changed since the rebuild, so the current cost must still be the one recorded
    // then.
    EXPECT_EQ(_tree.Cost(), _tree.CostAtRebuild());
    check("rebuilt", 0);
}
