/*
 * Checks CollisionWorld on small scenes whose answers can be worked out by hand. One fixture lays
 * out a row of cubes and asks about it with rays, sphere casts and sphere overlaps, then disables,
 * removes and moves shapes and asks again, so the queries must follow the edits. Another fixture
 * steps the trigger pairs: a test changes shapes or flags, runs a step, and compares the pairs
 * just entered with the set the world holds. Bad input and dead or foreign ids must be refused and
 * leave a warning in a LogCapture, which has to exist before the calls it is to hear.
 */
#include "engine/log/Log.h"
#include "engine/physics/CollisionWorld.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

using namespace Engine;

namespace
{
constexpr float Inf = std::numeric_limits<float>::infinity();

// A row of unit cubes along +x at x = 2, 4, 6, 8 on layers 0 to 3, the one at 6 a trigger.
class CollisionWorldRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
        {
            // Cube i spans 2i + 1.5 to 2i + 2.5 on x, so its near face seen from the origin is at
            // 1.5, 3.5, 5.5 or 7.5. The distances in the tests rest on this.
            CollisionWorld::ShapeOptions o;
            o.layer = i;
            o.trigger = i == 2;
            _ids[i] = _world.Add(Shape::MakeBox({2.0f * (i + 1), 0, 0}, {0.5f, 0.5f, 0.5f}), o);
        }
    }

    // Turns an id back into its place in the row by linear search. An id that is not in the row
    // gives -1, which no hit may report.
    int IndexOf(ShapeId id) const
    {
        for (int i = 0; i < 4; ++i)
            if (_ids[i] == id) return i;
        return -1;
    }

    CollisionWorld _world;
    std::array<ShapeId, 4> _ids;
    const Ray _alongX{{0, 0, 0}, {1, 0, 0}};
};
} // namespace

TEST_F(CollisionWorldRow, RaycastReportsTheNearestShapeThatPassesTheFilter)
{
    struct Case
    {
        const char* name;
        Ray ray;
        float maxDistance;
        QueryFilter filter;
        int expected; // index into the row, -1 for no hit
        // Compared only when a hit is expected, so the misses just carry 0.
        float distance;
    };
    // The filter braces hold the layer mask and then whether triggers count. The limit is
    // inclusive: the face at 1.5 is hit with a limit of 1.5 and missed with 1.49. Distances are in
    // world units, so direction {5, 0, 0} still gives 1.5 and not 0.3. A ray from x = 2 starts
    // inside the first cube, passes it over and meets the next face at 3.5, again 1.5 away.
    const Case cases[] = {
        {"nearest of four", _alongX, Inf, {}, 0, 1.5f},
        {"limit just reaches it", _alongX, 1.5f, {}, 0, 1.5f},
        {"limit short of it", _alongX, 1.49f, {}, -1, 0},
        {"mask skips layer 0", _alongX, Inf, {AllLayers & ~MaskOfLayer(0), true}, 1, 3.5f},
        {"mask of the trigger's layer", _alongX, Inf, {MaskOfLayer(2), true}, 2, 5.5f},
        {"triggers left out", _alongX, Inf, {MaskOfLayer(2) | MaskOfLayer(3), false}, 3, 7.5f},
        {"empty mask", _alongX, Inf, {0, true}, -1, 0},
        {"unnormalised direction", {{0, 0, 0}, {5, 0, 0}}, Inf, {}, 0, 1.5f},
        {"starts inside the first cube", {{2, 0, 0}, {1, 0, 0}}, Inf, {}, 1, 1.5f},
        {"backwards", {{5, 0, 0}, {-1, 0, 0}}, Inf, {}, 1, 0.5f},
        {"passes above", {{0, 0.51f, 0}, {1, 0, 0}}, Inf, {}, -1, 0},
    };
    for (const Case& c : cases)
    {
        ShapeHit hit;
        const bool found = _world.Raycast(c.ray, c.maxDistance, c.filter, hit);
        // Hit and expectation must agree before the id is looked at, as a miss leaves nothing in
        // hit worth comparing.
        ASSERT_EQ(found, c.expected >= 0) << c.name;
        if (!found) continue;
        EXPECT_EQ(IndexOf(hit.shape), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
    }
}

TEST_F(CollisionWorldRow, RaycastAllCollectsEveryCrossingUpToTheBuffer)
{
    std::array<ShapeHit, 8> hits;
    ASSERT_EQ(_world.RaycastAll(_alongX, Inf, {}, hits), 4);
    // The hits may come in any order, so the index of each is looked up and its distance derived
    // from that. Four distinct indices also show that no cube was reported twice.
    std::set<int> seen;
    for (int i = 0; i < 4; ++i)
    {
        seen.insert(IndexOf(hits[i].shape));
        EXPECT_NEAR(hits[i].distance, 1.5f + 2.0f * IndexOf(hits[i].shape), 1e-5f);
    }
    EXPECT_EQ(seen.size(), 4u);

    // Extra crossings are dropped, never written past the buffer.
    std::array<ShapeHit, 3> room;
    // The third element is a sentinel: the query gets only the first two, so a null id there
    // afterwards proves that nothing was written past the span.
    room.fill(ShapeHit{});
    std::array<ShapeHit, 2> small;
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {}, std::span<ShapeHit>(room).first(2)), 2);
    EXPECT_TRUE(room[2].shape.IsNull());
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {}, small), 2);
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {}, std::span<ShapeHit>()), 0);
    // A limit of 4 takes in the faces at 1.5 and 3.5 but not the one at 5.5.
    EXPECT_EQ(_world.RaycastAll(_alongX, 4.0f, {}, hits), 2);
    // Leaving triggers out drops the cube at 6.
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {AllLayers, false}, hits), 3);
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {MaskOfLayer(1) | MaskOfLayer(3), true}, hits), 2);
}

TEST_F(CollisionWorldRow, DisabledAndRemovedShapesAreNeverFound)
{
    ShapeHit hit;
    std::array<ShapeHit, 8> hits;
    std::array<ShapeId, 8> ids;
    ASSERT_TRUE(_world.SetEnabled(_ids[0], false));
    ASSERT_TRUE(_world.Raycast(_alongX, Inf, {}, hit));
    EXPECT_EQ(hit.shape, _ids[1]);
    EXPECT_EQ(_world.RaycastAll(_alongX, Inf, {}, hits), 3);
    EXPECT_FALSE(_world.CheckSphere({2, 0, 0}, 0.1f, {}));
    // The sphere would touch the first cube after 1.5 - 0.2 = 1.3, within the limit of 1.6, and
    // the second only after 3.3. A miss can therefore only mean that the disabled cube was
    // ignored.
    EXPECT_FALSE(_world.SphereCast(_alongX, 0.2f, 1.6f, {}, hit));

    ASSERT_TRUE(_world.SetEnabled(_ids[0], true));
    EXPECT_TRUE(_world.CheckSphere({2, 0, 0}, 0.1f, {}));

    const ShapeId gone = _ids[1];
    ASSERT_TRUE(_world.Remove(gone));
    EXPECT_FALSE(_world.IsValid(gone));
    EXPECT_FALSE(_world.Remove(gone));
    EXPECT_FALSE(_world.SetEnabled(gone, true));
    // The neighbouring faces at 2.5 and 5.5 are 1.5 from the centre, so a radius of 1 could find
    // only the removed cube.
    EXPECT_EQ(_world.OverlapSphere({4, 0, 0}, 1.0f, {}, ids), 0);

    // The freed slot is reused under a new generation: the old id stays dead.
    const ShapeId reused = _world.Add(Shape::MakeSphere({4, 0, 0}, 0.5f));
    EXPECT_EQ(reused.index1, gone.index1);
    EXPECT_NE(reused, gone);
    EXPECT_FALSE(_world.IsValid(gone));
    EXPECT_TRUE(_world.IsValid(reused));
    // Three cubes are left of the row, plus the sphere in the reused slot.
    EXPECT_EQ(_world.ShapeCount(), 4u);
}

TEST_F(CollisionWorldRow, IdsOfAnotherWorldOrOfARemovedShapeAreRefusedWithAWarning)
{
    // The other world's first shape sits in the same slot with the same generation as this world's.
    CollisionWorld other;
    const ShapeId foreign = other.Add(Shape::MakeSphere({50, 0, 0}, 0.5f));
    ASSERT_EQ(foreign.index1, _ids[0].index1);
    ASSERT_EQ(foreign.generation, _ids[0].generation);
    // Slot and generation are equal here, so the ids can differ only by something that tells the
    // worlds apart.
    EXPECT_NE(foreign, _ids[0]);
    const ShapeId stale = _ids[3];
    ASSERT_TRUE(_world.Remove(stale));
    _world.Add(Shape::MakeSphere({8, 0, 0}, 0.5f)); // takes the freed slot under a new generation

    Shape shape;
    const std::pair<const char*, ShapeId> ids[] = {{"foreign", foreign}, {"stale", stale}};
    for (const auto& [what, id] : ids)
    {
        // A fresh capture for each id lets the count below start from zero. IsValid has to come
        // first, while the log must still be empty.
        LogCapture log;
        EXPECT_FALSE(_world.IsValid(id)) << what;
        EXPECT_TRUE(log.Lines().empty()) << what << ": a validity test stays quiet";
        EXPECT_FALSE(_world.SetShape(id, Shape::MakeSphere({0, 0, 0}, 1))) << what;
        EXPECT_FALSE(_world.SetEnabled(id, false)) << what;
        EXPECT_FALSE(_world.SetLayer(id, 5)) << what;
        EXPECT_FALSE(_world.SetTrigger(id, true)) << what;
        EXPECT_FALSE(_world.SetBody(id, true, 7)) << what;
        EXPECT_FALSE(_world.TryGetShape(id, shape)) << what;
        EXPECT_EQ(_world.UserData(id), nullptr) << what;
        EXPECT_EQ(_world.Layer(id), -1) << what;
        EXPECT_FALSE(_world.IsTrigger(id)) << what;
        EXPECT_FALSE(_world.Remove(id)) << what;
        // One warning for each of the ten refused calls, from SetShape to Remove. IsValid adds
        // none. A further call in this block changes the count.
        ASSERT_EQ(log.Lines().size(), 10u) << what;
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.level, LogLevel::Warning) << what;
        // SetShape is the first refused call, so its name must be in the first line.
        EXPECT_NE(log.Lines()[0].text.find("SetShape"), std::string::npos) << log.Lines()[0].text;
    }
    // Nothing of this world was touched through them.
    EXPECT_EQ(_world.ShapeCount(), 4u);
    ShapeHit hit;
    ASSERT_TRUE(_world.Raycast(_alongX, Inf, {}, hit));
    // The foreign id shares the slot of this cube. Had the world gone by slot and generation
    // alone, the calls above would have disabled or removed it.
    EXPECT_EQ(hit.shape, _ids[0]);
    EXPECT_TRUE(other.IsValid(foreign));

    // A null id is what a holder without a shape keeps: refused, but quietly.
    LogCapture quiet;
    EXPECT_FALSE(_world.SetEnabled(ShapeId{}, true));
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST_F(CollisionWorldRow, MovedShapesAreFoundWhereTheyAreNow)
{
    ShapeHit hit;
    ASSERT_TRUE(_world.SetShape(_ids[0], Shape::MakeBox({2, 5, 0}, {0.5f, 0.5f, 0.5f})));
    ASSERT_TRUE(_world.Raycast(_alongX, Inf, {}, hit));
    EXPECT_EQ(hit.shape, _ids[1]);
    // The cube moved to y = 5 has its lower face at 4.5, straight above this ray's origin.
    ASSERT_TRUE(_world.Raycast({{2, 0, 0}, {0, 1, 0}}, Inf, {}, hit));
    EXPECT_EQ(hit.shape, _ids[0]);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    // Many small steps: the tree keeps up.
    for (int i = 0; i < 200; ++i)
        _world.SetShape(_ids[3], Shape::MakeSphere({8, 0, 0.05f * i}, 0.5f));
    // The last step has i = 199 and leaves the sphere at z = 0.05 * 199 = 9.95. The probes below
    // look there and at the place it left.
    EXPECT_TRUE(_world.Tree().Validate());
    EXPECT_TRUE(_world.CheckSphere({8, 0, 9.95f}, 0.01f, {}));
    EXPECT_FALSE(_world.CheckSphere({8, 0, 0}, 0.01f, {}));
}

TEST_F(CollisionWorldRow, SphereQueriesHonourMaskTriggersAndBuffer)
{
    std::array<ShapeId, 8> ids;
    // The faces of the cubes at 4 and 6 are 0.5 from the centre, those at 2 and 8 are 2.5 away.
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 0.49f, {}, ids), 0);
    // Touching counts as overlap: at exactly 0.5 both faces are reached, at 0.49 neither.
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 0.5f, {}, ids), 2);
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 2.49f, {}, ids), 2);
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 2.5f, {}, ids), 4);
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 2.5f, {AllLayers, false}, ids), 3);
    // Four shapes overlap, but the result counts the ids written, not those found.
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 2.5f, {}, std::span<ShapeId>(ids).first(1)), 1);
    EXPECT_EQ(_world.OverlapSphere({5, 0, 0}, 2.5f, {}, std::span<ShapeId>()), 0);
    EXPECT_TRUE(_world.CheckSphere({6, 0, 0}, 0.1f, {}));
    EXPECT_FALSE(_world.CheckSphere({6, 0, 0}, 0.1f, {AllLayers, false}));
    EXPECT_FALSE(_world.CheckSphere({6, 0, 0}, 0.1f, {MaskOfLayer(0), true}));

    ShapeHit hit;
    ASSERT_TRUE(_world.SphereCast({{0, 0.9f, 0}, {1, 0, 0}}, 0.5f, Inf, {}, hit));
    EXPECT_EQ(hit.shape, _ids[0]);
    // The centre travels 0.4 above the top of the cube, so the sphere meets the edge at x = 1.5
    // while still sqrt(0.25 - 0.16) = 0.3 short of it, at a distance of 1.2.
    EXPECT_NEAR(hit.distance, 1.5f - std::sqrt(0.25f - 0.16f), 1e-4f);
    // A cast that starts overlapping the first cube skips it.
    ASSERT_TRUE(_world.SphereCast({{2.6f, 0, 0}, {1, 0, 0}}, 0.2f, Inf, {}, hit));
    EXPECT_EQ(hit.shape, _ids[1]);
}

TEST(CollisionWorld, BadInputIsRefusedWithAWarning)
{
    CollisionWorld world;
    world.Add(Shape::MakeSphere({0, 0, 0}, 1));
    const float nan = std::nanf("");
    std::array<ShapeHit, 4> hits;
    std::array<ShapeId, 4> ids;
    ShapeHit hit;
    struct Case
    {
        const char* name;
        Ray ray;
        float maxDistance;
        float radius;
    };
    // Apart from its one bad value, each row would hit the unit sphere at the origin from z = -5.
    const Case cases[] = {
        {"zero direction", {{0, 0, -5}, {0, 0, 0}}, Inf, 0.1f},
        {"NaN direction", {{0, 0, -5}, {nan, 0, 1}}, Inf, 0.1f},
        {"NaN origin", {{nan, 0, -5}, {0, 0, 1}}, Inf, 0.1f},
        {"infinite origin", {{0, 0, -Inf}, {0, 0, 1}}, Inf, 0.1f},
        {"NaN distance", {{0, 0, -5}, {0, 0, 1}}, nan, 0.1f},
        {"negative distance", {{0, 0, -5}, {0, 0, 1}}, -1.0f, 0.1f},
        {"negative radius", {{0, 0, -5}, {0, 0, 1}}, Inf, -0.1f},
        {"NaN radius", {{0, 0, -5}, {0, 0, 1}}, Inf, nan},
    };
    for (const Case& c : cases)
    {
        // The name decides which queries run: a ray has no radius, so a row with a bad radius must
        // have the word in its name or Raycast would be expected to fail on a good ray.
        const bool badRay = std::string(c.name).find("radius") == std::string::npos;
        LogCapture log;
        EXPECT_FALSE(world.SphereCast(c.ray, c.radius, c.maxDistance, {}, hit)) << c.name;
        // In the rows with a bad direction or distance this input is valid, and the answer is
        // false because the sphere at the origin is 4 away. That is why the log is only required
        // to hold some warning, not a fixed number.
        EXPECT_EQ(world.CheckSphere(c.ray.origin, c.radius, {}), false) << c.name;
        EXPECT_EQ(world.OverlapSphere(c.ray.origin, c.radius, {}, ids), 0) << c.name;
        if (badRay)
        {
            EXPECT_FALSE(world.Raycast(c.ray, c.maxDistance, {}, hit)) << c.name;
            EXPECT_EQ(world.RaycastAll(c.ray, c.maxDistance, {}, hits), 0) << c.name;
        }
        EXPECT_FALSE(log.Lines().empty()) << c.name;
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.level, LogLevel::Warning) << c.name;
    }

    LogCapture log;
    EXPECT_TRUE(world.Add(Shape::MakeSphere({0, nan, 0}, 1)).IsNull());
    EXPECT_TRUE(world.Add(Shape::MakeSphere({0, 0, 0}, -1)).IsNull());
    EXPECT_TRUE(world.Add(Shape::MakeBox({0, 0, 0}, {1, -1, 1})).IsNull());
    CollisionWorld::ShapeOptions badLayer;
    badLayer.layer = 32;
    EXPECT_TRUE(world.Add(Shape::MakeSphere({0, 0, 0}, 1), badLayer).IsNull());
    // One warning for each of the four refused shapes. None of them took a place in the world, as
    // the next count shows.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(world.ShapeCount(), 1u);
    EXPECT_FALSE(world.IsValid(ShapeId{}));
    // A made-up id, for a slot far beyond the single shape added here.
    EXPECT_FALSE(world.IsValid(ShapeId{99, 1}));
}

namespace
{
// A trigger volume on layer 1 at the origin, a body sphere on layer 2 that the tests move about, and a
// plain static box on layer 0 beside the volume.
class TriggerPairs : public ::testing::Test
{
protected:
    // Nothing overlaps at the start: on x the volume ends at 1, the wall spans 2.5 to 3.5 and the
    // body 4.5 to 5.5.
    void SetUp() override
    {
        CollisionWorld::ShapeOptions volume;
        volume.layer = 1;
        volume.trigger = true;
        _volume = _world.Add(Shape::MakeBox({0, 0, 0}, {1, 1, 1}), volume);
        CollisionWorld::ShapeOptions body;
        body.layer = 2;
        body.hasBody = true;
        // Shapes with the same group do not pair with each other. The pair cases below give the
        // wall this number to show it.
        body.group = 77;
        _body = _world.Add(Shape::MakeSphere({5, 0, 0}, 0.5f), body);
        _wall = _world.Add(Shape::MakeBox({3, 0, 0}, {0.5f, 3, 3}));
    }

    // Keeps the sphere on the x axis, where it touches the volume at x = 1.5 and reaches inside
    // below that.
    void MoveBody(float x) { _world.SetShape(_body, Shape::MakeSphere({x, 0, 0}, 0.5f)); }
    // Runs one step and returns the pairs that entered.
    std::vector<ShapePair> Step()
    {
        _world.UpdateTriggerPairs(_entered);
        // Returns a copy, so a result stays as it was when a later step refills the buffer. Pairs
        // that merely persist are not in it; TriggerPairs has those.
        return _entered;
    }

    CollisionWorld _world;
    ShapeId _volume;
    ShapeId _body;
    ShapeId _wall;
    std::vector<ShapePair> _entered;
};
} // namespace

TEST_F(TriggerPairs, APairEntersOnceAndAgainOnlyAfterSeparating)
{
    // The world reports the lower id first, so the expected pair is put in that order.
    const ShapePair pair{std::min(_volume, _body), std::max(_volume, _body)};
    EXPECT_TRUE(Step().empty());
    MoveBody(1.5f); // touching the volume's face
    EXPECT_EQ(Step(), std::vector<ShapePair>{pair});
    MoveBody(0.0f);
    EXPECT_TRUE(Step().empty()) << "still inside: no second entry";
    EXPECT_EQ(_world.TriggerPairs().size(), 1u);
    // The near side of the sphere is now at 1.01, just clear of the face at 1.
    MoveBody(1.51f);
    EXPECT_TRUE(Step().empty()) << "separated";
    EXPECT_TRUE(_world.TriggerPairs().empty());
    MoveBody(1.2f);
    EXPECT_EQ(Step(), std::vector<ShapePair>{pair}) << "entered again";

    // Disabling takes the pair out; enabling again is a new entry.
    _world.SetEnabled(_volume, false);
    EXPECT_TRUE(Step().empty());
    _world.SetEnabled(_volume, true);
    EXPECT_EQ(Step(), std::vector<ShapePair>{pair});
}

TEST_F(TriggerPairs, OnlyPairsWithATriggerAndABodyCount)
{
    struct Case
    {
        const char* name;
        bool volumeIsTrigger;
        bool bodyHasBody;
        bool wallHasBody;
        bool wallIsTrigger;
        bool layersInteract;
        std::uint64_t wallGroup;
        std::size_t pairs; // with the body sphere placed inside both the volume and the wall
    };
    // All three shapes overlap one another in each case, so three pairs are possible and the flags
    // decide. With the wall as a body, volume and body pair and so do volume and wall, but body
    // and wall have no trigger between them: 2. With the wall a trigger, it pairs with the body,
    // while volume and wall have no body between them: again 2. Sharing group 77 then removes the
    // pair of wall and body: 1.
    const Case cases[] = {
        {"trigger and body", true, true, false, false, true, 0, 1},
        {"no trigger", false, true, false, false, true, 0, 0},
        {"no body", true, false, false, false, true, 0, 0},
        {"layers told apart", true, true, false, false, false, 0, 0},
        // The wall is no trigger; as a second body it pairs with the trigger volume, not with the body.
        {"wall as a body", true, true, true, false, true, 0, 2},
        // Two triggers pair when one has a body; the body's own group never pairs with itself.
        {"wall a trigger", true, true, false, true, true, 0, 2},
        {"wall a trigger of the body's group", true, true, false, true, true, 77, 1},
    };
    for (const Case& c : cases)
    {
        _world.SetTrigger(_volume, c.volumeIsTrigger);
        _world.SetBody(_body, c.bodyHasBody, 77);
        // The group is set even where the wall has no body, and the last case relies on it
        // counting there.
        _world.SetBody(_wall, c.wallHasBody, c.wallGroup);
        _world.SetTrigger(_wall, c.wallIsTrigger);
        // The wall must overlap the volume for its own pair: widen it to reach.
        _world.SetShape(_wall, Shape::MakeBox({1.5f, 0, 0}, {0.75f, 3, 3}));
        _world.SetLayersInteract(1, 2, c.layersInteract);
        // The sphere spans 0.4 to 1.4, inside the volume up to 1 and inside the wall from 0.75.
        MoveBody(0.9f);
        Step();
        EXPECT_EQ(_world.TriggerPairs().size(), c.pairs) << c.name;
        // Both shapes move clear so that the set empties and the next case cannot inherit a pair.
        MoveBody(20.0f);
        _world.SetShape(_wall, Shape::MakeBox({30, 0, 0}, {0.5f, 3, 3}));
        Step();
        EXPECT_TRUE(_world.TriggerPairs().empty()) << c.name;
        _world.SetLayersInteract(1, 2, true);
    }
}

TEST_F(TriggerPairs, RemovedShapesLeaveThePairSet)
{
    MoveBody(0.0f);
    ASSERT_EQ(Step().size(), 1u);
    _world.Remove(_body);
    // Losing a shape is no entry, so the step reports nothing while the pair drops out of the set.
    EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(_world.TriggerPairs().empty());
    // A new body in the freed slot is a new pair, even at the same place.
    CollisionWorld::ShapeOptions body;
    body.hasBody = true;
    const ShapeId again = _world.Add(Shape::MakeSphere({0, 0, 0}, 0.5f), body);
    // The old id is dead but still tells which slot it had. Without the same slot the test would
    // not show that the generation keeps the two bodies apart.
    ASSERT_EQ(again.index1, _body.index1);
    EXPECT_EQ(Step().size(), 1u);
}
