// The collision world with many shapes that move with a body, checked step by step against a plain scan of
// every pair and every shape: trigger pairs and queries must not depend on which broadphase holds a shape.
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Engine;

namespace
{
constexpr float Inf = std::numeric_limits<float>::infinity();

// A crowd of small moving shapes (spheres and capsules, a third of them triggers, pairs of them sharing a
// body), a few moving giants that span many grid cells, and still shapes with a floor under them all.
// Layers 1 and 3 are told apart. Each step moves everything and switches a few shapes about.
class MovingCrowd : public ::testing::Test
{
protected:
    struct Tracked
    {
        ShapeId id;
        Shape shape;
        Vector3 velocity;
        int layer = 0;
        bool trigger = false;
        bool body = false;
        std::uint64_t group = 0;
        bool enabled = true;
    };

    void SetUp() override
    {
        _world.SetLayersInteract(1, 3, false);
        Add(Shape::MakeBox({0, -1, 0}, {40, 0.5f, 40}), false, true, 0, {});
        for (int i = 0; i < 30; ++i)
            Add(RandomSmall(RandomPoint(), 2.0f), i % 4 == 0, false, 0, {});
        for (int i = 0; i < 300; ++i)
        {
            // Neighbours 2k and 2k + 1 of every tenth pair share a body.
            const std::uint64_t group = (i / 2) % 10 == 0 ? 1000 + static_cast<std::uint64_t>(i / 2) : 0;
            Add(RandomSmall(RandomPoint(), 0.6f), i % 3 == 0, true, group, RandomVelocity(0.4f));
        }
        for (int i = 0; i < 4; ++i)
            Add(Shape::MakeSphere(RandomPoint(), 6.0f), i % 2 == 0, true, 0, RandomVelocity(0.8f));
    }

    Vector3 RandomPoint() { return {_coord(_rng), _height(_rng), _coord(_rng)}; }
    Vector3 RandomVelocity(float speed)
    {
        std::uniform_real_distribution<float> v(-speed, speed);
        return {v(_rng), 0.2f * v(_rng), v(_rng)};
    }
    Shape RandomSmall(const Vector3& at, float size)
    {
        std::uniform_real_distribution<float> s(0.05f, size);
        if (_rng() % 2 == 0) return Shape::MakeSphere(at, s(_rng));
        const Vector3 half{s(_rng), s(_rng), 0};
        return Shape::MakeCapsule(at - half, at + half, s(_rng) * 0.5f);
    }
    static Shape Moved(const Shape& s, const Vector3& by)
    {
        Shape m = s;
        m.center = m.center + by;
        m.segmentA = m.segmentA + by;
        m.segmentB = m.segmentB + by;
        return m;
    }

    void Add(const Shape& shape, bool trigger, bool body, std::uint64_t group, const Vector3& velocity)
    {
        Tracked t;
        t.shape = shape;
        t.velocity = velocity;
        t.layer = static_cast<int>(_rng() % 4);
        t.trigger = trigger;
        t.body = body;
        t.group = group;
        CollisionWorld::ShapeOptions o;
        o.layer = t.layer;
        o.trigger = trigger;
        o.hasBody = body;
        o.group = group;
        t.id = _world.Add(shape, o);
        ASSERT_FALSE(t.id.IsNull());
        _shapes.push_back(t);
    }

    // Moves every shape with a velocity (by a new shape, or by a translation of the one it has) and switches
    // a few: disabled and enabled, made triggers or not, given a body or not (which moves them between the
    // broadphases), removed and added again.
    void Step(int switches = 6, bool translate = false)
    {
        for (Tracked& t : _shapes)
        {
            if (t.velocity == Vector3{}) continue;
            t.shape = Moved(t.shape, t.velocity);
            if (translate)
            {
                ASSERT_TRUE(_world.Translate(t.id, t.velocity));
                ASSERT_TRUE(_world.TryGetShape(t.id, t.shape)); // the world's rounding, for the scan
            }
            else
                ASSERT_TRUE(_world.SetShape(t.id, t.shape));
            // Keep the crowd together: turn back at the edges.
            if (std::fabs(t.shape.center.x) > 14.0f) t.velocity.x = -t.velocity.x;
            if (std::fabs(t.shape.center.z) > 14.0f) t.velocity.z = -t.velocity.z;
        }
        for (int k = 0; k < switches; ++k)
        {
            Tracked& t = _shapes[1 + _rng() % (_shapes.size() - 1)];
            switch (_rng() % 5)
            {
            case 0:
                t.enabled = !t.enabled;
                _world.SetEnabled(t.id, t.enabled);
                break;
            case 1:
                t.trigger = !t.trigger;
                _world.SetTrigger(t.id, t.trigger);
                break;
            case 2:
                t.body = !t.body;
                _world.SetBody(t.id, t.body, t.group);
                break;
            case 3:
                t.layer = static_cast<int>(_rng() % 4);
                _world.SetLayer(t.id, t.layer);
                break;
            default:
            {
                _world.Remove(t.id);
                CollisionWorld::ShapeOptions o;
                o.layer = t.layer;
                o.trigger = t.trigger;
                o.hasBody = t.body;
                o.group = t.group;
                o.enabled = t.enabled;
                t.id = _world.Add(t.shape, o);
                break;
            }
            }
        }
    }

    std::vector<ShapePair> ExpectedPairs() const
    {
        std::vector<ShapePair> pairs;
        for (std::size_t i = 0; i < _shapes.size(); ++i)
        {
            const Tracked& a = _shapes[i];
            if (!a.enabled) continue;
            for (std::size_t j = i + 1; j < _shapes.size(); ++j)
            {
                const Tracked& b = _shapes[j];
                if (!b.enabled || !(a.trigger || b.trigger) || !(a.body || b.body)) continue;
                if (!_world.LayersInteract(a.layer, b.layer)) continue;
                if (a.group != 0 && a.group == b.group) continue;
                if (!a.shape.Bounds().Grown(0.01f).Overlaps(b.shape.Bounds())) continue;
                if (!Intersection::ShapesOverlap(a.shape, b.shape)) continue;
                pairs.push_back(a.id < b.id ? ShapePair{a.id, b.id} : ShapePair{b.id, a.id});
            }
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    // Nearest ray hit over every enabled shape; -1 for none.
    float NearestHit(const Vector3& origin, const Vector3& direction, float radius) const
    {
        float best = -1.0f;
        for (const Tracked& t : _shapes)
        {
            if (!t.enabled) continue;
            ShapeHit h;
            const float limit = best < 0.0f ? Inf : best;
            const bool hit = radius > 0.0f
                                 ? Intersection::SphereCastShape(t.shape, origin, radius, direction, limit, h)
                                 : Intersection::RayShape(t.shape, origin, direction, limit, h);
            if (hit) best = h.distance;
        }
        return best;
    }

    void CheckQueries(int step)
    {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::array<ShapeHit, 512> hits;
        std::array<ShapeId, 512> ids;
        for (int q = 0; q < 20; ++q)
        {
            const Vector3 origin{_coord(_rng), _height(_rng) + 2.0f, _coord(_rng)};
            const Vector3 direction = Vector3{unit(_rng), unit(_rng), unit(_rng)}.Normalized();
            const float radius = q % 2 == 0 ? 0.0f : 0.3f;
            const float expected = NearestHit(origin, direction, radius);
            ShapeHit hit;
            const bool found = radius > 0.0f ? _world.SphereCast({origin, direction}, radius, Inf, {}, hit)
                                             : _world.Raycast({origin, direction}, Inf, {}, hit);
            ASSERT_EQ(found, expected >= 0.0f) << "step " << step << ", query " << q;
            if (found)
            {
                EXPECT_NEAR(hit.distance, expected, 1e-4f) << "step " << step << ", query " << q;
            }

            int crossings = 0;
            for (const Tracked& t : _shapes)
            {
                ShapeHit h;
                crossings += t.enabled && Intersection::RayShape(t.shape, origin, direction, Inf, h);
            }
            EXPECT_EQ(_world.RaycastAll({origin, direction}, Inf, {}, hits), crossings) << "step " << step;

            const Vector3 center = RandomPoint();
            std::vector<ShapeId> inside;
            for (const Tracked& t : _shapes)
                if (t.enabled && Intersection::SphereOverlapsShape(t.shape, center, 1.5f))
                    inside.push_back(t.id);
            const int count = _world.OverlapSphere(center, 1.5f, {}, ids);
            std::vector<ShapeId> got(ids.begin(), ids.begin() + count);
            std::sort(inside.begin(), inside.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, inside) << "step " << step << ", query " << q;
            EXPECT_EQ(_world.CheckSphere(center, 1.5f, {}), !inside.empty()) << "step " << step;
        }
    }

    CollisionWorld _world;
    std::vector<Tracked> _shapes;
    std::mt19937 _rng{5};
    std::uniform_real_distribution<float> _coord{-14.0f, 14.0f};
    std::uniform_real_distribution<float> _height{0.0f, 3.0f};
};
} // namespace

TEST_F(MovingCrowd, TriggerPairsMatchAScanOfEveryPairStepByStep)
{
    std::vector<ShapePair> previous;
    std::vector<ShapePair> entered;
    std::size_t seen = 0;
    std::size_t enteredSeen = 0;
    for (int step = 0; step < 40; ++step)
    {
        Step();
        // Every other step skips Optimize: the search must not rely on a refitted or flattened tree.
        if (step % 2 == 0) _world.Optimize();
        _world.UpdateTriggerPairs(entered);
        const std::vector<ShapePair> expected = ExpectedPairs();
        ASSERT_EQ(_world.TriggerPairs(), expected) << "step " << step;
        std::vector<ShapePair> expectedEntered;
        std::set_difference(expected.begin(), expected.end(), previous.begin(), previous.end(),
                            std::back_inserter(expectedEntered));
        ASSERT_EQ(entered, expectedEntered) << "step " << step;
        previous = expected;
        seen += expected.size();
        enteredSeen += entered.size();
        ASSERT_TRUE(_world.Tree().Validate() && _world.MovingTree().Validate()) << "step " << step;
    }
    // The crowd is dense enough to test something: pairs between small shapes, giants and still shapes.
    EXPECT_GT(seen, 400u);
    EXPECT_GT(enteredSeen, 100u);
}

TEST_F(MovingCrowd, TriggerPairsMatchAScanWhileMostStepsOnlyMoveTheSameShapes)
{
    // The grid keeps shapes in their cells from step to step; only a step that switches shapes about (one
    // in ten here) places them all again. Moves come as translations on odd steps.
    std::size_t seen = 0;
    std::vector<ShapePair> entered;
    for (int step = 0; step < 80; ++step)
    {
        Step(step % 10 == 9 ? 6 : 0, step % 2 == 1);
        _world.Optimize();
        _world.UpdateTriggerPairs(entered);
        ASSERT_EQ(_world.TriggerPairs(), ExpectedPairs()) << "step " << step;
        seen += _world.TriggerPairs().size();
    }
    EXPECT_GT(seen, 800u);
}

TEST_F(MovingCrowd, QueriesFindMovingAndStillShapesWhereTheyAreNow)
{
    for (int step = 0; step < 12; ++step)
    {
        Step();
        if (step % 3 != 1) _world.Optimize();
        CheckQueries(step);
    }
}

TEST(MovingShapes, ARefittedTreeIsRebuiltOnceItHasGrownTooLoose)
{
    // Two rows of bodies passing each other in opposite directions: a tree built while they stood together
    // grows ever larger inner boxes when only refitted.
    CollisionWorld world;
    CollisionWorld::ShapeOptions body;
    body.hasBody = true;
    std::vector<ShapeId> ids;
    for (int i = 0; i < 64; ++i)
        ids.push_back(world.Add(
            Shape::MakeSphere({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)}, 0.2f), body));
    world.Optimize();
    const float built = world.MovingTree().CostAtRebuild();
    ASSERT_GT(built, 0.0f);
    for (int step = 1; step <= 200; ++step)
    {
        for (int i = 0; i < 64; ++i)
        {
            const float dir = i % 2 == 0 ? 1.0f : -1.0f;
            world.SetShape(
                ids[static_cast<std::size_t>(i)],
                Shape::MakeSphere({static_cast<float>(i % 8) + dir * 0.1f * static_cast<float>(step), 0,
                                   static_cast<float>(i / 8)},
                                  0.2f));
        }
        world.Optimize();
        ASSERT_TRUE(world.MovingTree().IsFlat());
        ASSERT_LE(world.MovingTree().Cost(), 4.0f * world.MovingTree().CostAtRebuild() + 1e-3f) << step;
    }
    EXPECT_GT(world.MovingTree().CostAtRebuild(), built) << "rebuilt as the rows spread";
    EXPECT_EQ(world.Tree().LeafCount(), 0);
    EXPECT_EQ(world.MovingTree().LeafCount(), 64);
}

TEST(MovingShapes, PairsAreFoundEvenWhenSizesNearTheFloatRange)
{
    // A body so large that the grid has no usable cell size: the search falls back to the moving tree.
    CollisionWorld world;
    CollisionWorld::ShapeOptions trigger;
    trigger.hasBody = true;
    trigger.trigger = true;
    CollisionWorld::ShapeOptions body;
    body.hasBody = true;
    const ShapeId giant = world.Add(Shape::MakeSphere({0, 0, 0}, 1e38f), trigger);
    const ShapeId a = world.Add(Shape::MakeSphere({5, 0, 0}, 0.5f), body);
    const ShapeId b = world.Add(Shape::MakeSphere({5.5f, 0, 0}, 0.5f), trigger);
    const ShapeId far = world.Add(Shape::MakeSphere({50, 0, 0}, 0.5f), body);
    ASSERT_FALSE(giant.IsNull());
    std::vector<ShapePair> entered;
    world.Optimize();
    world.UpdateTriggerPairs(entered);
    auto pair = [](ShapeId x, ShapeId y) { return x < y ? ShapePair{x, y} : ShapePair{y, x}; };
    std::vector<ShapePair> expected{pair(giant, a), pair(giant, b), pair(giant, far), pair(a, b)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entered, expected);
}
