#pragma once

#include "engine/camera/Ray.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeHit.h"
#include "engine/physics/ShapeId.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{
// What a query looks at: the layers it sees and whether trigger shapes count.
struct QueryFilter
{
    LayerMask layers = AllLayers;
    bool includeTriggers = true;
};

// Two shapes that overlap, the smaller id first.
struct ShapePair
{
    ShapeId a;
    ShapeId b;

    bool operator==(const ShapePair&) const = default;
    bool operator<(const ShapePair& o) const { return a == o.a ? b < o.b : a < o.a; }
};

// A set of world-space shapes with ids, layers and flags, and the exact queries over them: nearest ray
// hit, every ray hit into a caller's buffer, sphere cast, sphere overlap, and the trigger pairs that began
// to overlap. Knows nothing of scene objects.
//
// Rules shared by every query: disabled shapes are never found; a shape the ray (or the swept sphere)
// starts inside is not hit; trigger shapes are found unless the filter says otherwise; bad input (a NaN,
// a zero direction, a negative radius or distance) is refused with a warning and finds nothing.
class CollisionWorld
{
public:
    struct ShapeOptions
    {
        // 0 to 31.
        int layer = 0;
        bool trigger = false;
        bool enabled = true;
        // The shape moves with a rigid body: only pairs with such a shape can enter as trigger pairs.
        bool hasBody = false;
        // Shapes of one non-zero group never pair with each other (the colliders of one body).
        std::uint64_t group = 0;
        // Handed back by UserData; the world never reads it.
        void* userData = nullptr;
    };

    CollisionWorld();
    // Each world tags its ids; a copy would accept the original's.
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Refused (null id, warning) for an invalid shape or a layer outside 0 to 31.
    ShapeId Add(const Shape& shape, const ShapeOptions& options);
    ShapeId Add(const Shape& shape) { return Add(shape, ShapeOptions{}); }
    // Ids name the world that handed them out: an id of a removed shape or of another world is refused
    // (false, or null and -1 from the getters) with a warning; a null id is refused quietly.
    bool Remove(ShapeId id);
    // Whether the id names a live shape of this world (no warning).
    bool IsValid(ShapeId id) const;
    // Moves or reshapes a shape (an invalid shape is refused with a warning).
    bool SetShape(ShapeId id, const Shape& shape);
    // Moves a shape by `delta` world units without reshaping it: its bounds are shifted, not recomputed.
    // A delta that is not finite, or that would carry the shape out of the float range, is refused with a
    // warning.
    bool Translate(ShapeId id, const Vector3& delta);
    bool SetEnabled(ShapeId id, bool enabled);
    bool SetLayer(ShapeId id, int layer);
    bool SetTrigger(ShapeId id, bool trigger);
    bool SetBody(ShapeId id, bool hasBody, std::uint64_t group);
    bool TryGetShape(ShapeId id, Shape& shape) const;
    // Null for a stale id.
    void* UserData(ShapeId id) const;
    int Layer(ShapeId id) const;
    bool IsTrigger(ShapeId id) const;
    std::size_t ShapeCount() const { return _count; }

    // Whether shapes of the two layers form trigger pairs (all pairs do by default). Queries ignore this.
    void SetLayersInteract(int layerA, int layerB, bool interact);
    bool LayersInteract(int layerA, int layerB) const;

    // Nearest shape the ray enters within maxDistance world units (infinity for no limit). The ray's
    // origin is in world coordinates; its direction need not be of unit length.
    bool Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter, ShapeHit& hit) const;
    // Every shape the ray enters within maxDistance world units, in no particular order; hits beyond the
    // buffer's size are dropped. Returns how many were written.
    int RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter,
                   std::span<ShapeHit> hits) const;
    // Nearest shape that a sphere of `radius` world units moving along the ray meets within maxDistance
    // world units.
    bool SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& filter,
                    ShapeHit& hit) const;
    // Whether any shape overlaps the sphere (centre in world coordinates, radius in world units; touching
    // counts).
    bool CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) const;
    // Shapes overlapping the sphere (world coordinates and units), in no particular order, at most the
    // buffer's size. Returns the count.
    int OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                      std::span<ShapeId> found) const;

    // Recomputes which pairs overlap now, where at least one is a trigger and at least one has a body, and
    // writes into `entered` (cleared first, sorted) those that did not overlap at the previous call. A pair
    // leaves the set when it separates, or when one of its shapes is disabled or removed.
    void UpdateTriggerPairs(std::vector<ShapePair>& entered);
    // The pairs found overlapping by the last UpdateTriggerPairs, sorted.
    const std::vector<ShapePair>& TriggerPairs() const { return _pairs; }

    // Brings the broadphase up to date after changes. The still shapes' tree is rebuilt when enough shapes
    // were added, removed, enabled or disabled since its last rebuild (a quarter of them, at least 16); the
    // moving shapes' tree (those with a body) is refitted to where they are now, and rebuilt on the same
    // count or once refitting has let it grow four times as costly to search as it was when built. Either
    // tree's fast query copy is refreshed if a change made it stale. Call after bulk changes; the physics
    // world calls it at each step and before each query. Moves of moving shapes reach their tree lazily,
    // at the first query after them (the trigger-pair search does not need it), so a step without queries
    // costs the tree nothing.
    void Optimize();

    // The broadphase of the shapes without a body (tests and measurements).
    const AabbTree& Tree() const { return _tree; }
    // The broadphase of the shapes that move with a rigid body: leaves take their new boxes in place and
    // the tree is refitted, instead of reinserting each leaf that moved.
    const AabbTree& MovingTree() const;

private:
    struct Entry
    {
        Shape shape;
        Aabb bounds;
        void* userData = nullptr;
        std::uint64_t group = 0;
        std::int32_t proxy = AabbTree::Null; // in _moving when hasBody, in _tree otherwise
        std::int32_t moverSlot = -1;         // index into _movers while in _moving
        std::uint32_t generation = 1;
        std::uint8_t layer = 0;
        bool trigger = false;
        bool enabled = false;
        bool hasBody = false;
        bool alive = false;
    };

    static std::uint32_t NextOwnerTag();
    // The live entry an id of this world names; null (quietly) for anything else.
    const Entry* Lookup(ShapeId id) const;
    // The same for an operation: a stale id or one of another world is refused with a warning naming it.
    const Entry* Find(ShapeId id, const char* operation) const;
    Entry* Find(ShapeId id, const char* operation);
    ShapeId IdOf(std::uint32_t index) const { return {index + 1, _entries[index].generation, _owner}; }
    void Link(std::uint32_t index);
    // Hands an entry's new bounds to its tree (the shape moved by `displacement`).
    void UpdateProxy(Entry& e, const Vector3& displacement);
    void Unlink(std::uint32_t index);
    AabbTree& TreeOf(const Entry& e) { return e.hasBody ? _moving : _tree; }
    // Exact test and record of a candidate pair that passed the filters.
    void TestPair(std::uint32_t i, std::uint32_t j);
    // Hands the moves since the last query to the moving tree and refreshes it (queries are const; the
    // tree is their cache).
    void RefreshMoving() const;
    void FindMovingPairs();
    // Places every moving shape in the grid anew, with cells of `cellSize` (0: no grid, all search the tree).
    void BuildGrid(float cellSize);
    // Moves into their new cells only the shapes whose cell range changed; false when the grid must be built
    // again instead (it outgrew its buckets).
    bool UpdateGrid();

    // A shape in the moving tree as the pair search reads it, kept up to date with its entry so that the
    // search runs over one packed array.
    struct Mover
    {
        Aabb box; // the leaf's box (the tree takes it at the next query)
        std::uint64_t group = 0;
        std::int32_t proxy = AabbTree::Null;
        std::uint32_t entry = 0;
        std::uint8_t layer = 0;
        bool trigger = false;
        bool large = false;         // spans too many grid cells: searched in the moving tree instead
        std::int32_t cells[6] = {}; // the grid cells it occupies: low x, y, z, high x, y, z
        // The same cells as floats, so that a step tells an unchanged range by compares alone; NaN where a
        // cell lies too far out for the compare to be exact (that shape always works its range out).
        float cellFloors[6] = {};
    };
    Mover* MoverOf(const Entry& e)
    {
        return e.moverSlot >= 0 ? &_movers[static_cast<std::size_t>(e.moverSlot)] : nullptr;
    }
    // One grid cell a moving shape touches.
    struct Cell
    {
        std::int32_t x, y, z;
        std::uint32_t bucket;
        std::uint32_t mover;
    };

    std::uint32_t _owner; // the tag of this world in its ids
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _count = 0;
    AabbTree _tree;
    int _treeChanges = 0;
    mutable AabbTree _moving;
    mutable int _movingChanges = 0;
    mutable bool _movingBoxesStale = false; // a mover's box changed since the tree last took the boxes
    std::vector<Mover> _movers;             // the shapes in _moving, by moverSlot
    // Reused by the pair search from step to step, so a warm search allocates nothing.
    // The grid of the pair search persists from step to step: a shape stays in its cells until its cell
    // range changes. Built again when moving shapes come or go (slots move), when the shapes' mean size
    // drifts from the cell size by more than twice, or when the cells outgrow the buckets.
    std::vector<Cell> _cells;         // scratch: a build's cells, or an update's new ones
    std::vector<Cell> _cellsByBucket; // the grid: every placed cell, sorted by bucket
    std::vector<Cell> _mergedCells;   // scratch of an update's merge, kept for its capacity
    // By mover slot: its cell range changed at this update (its old cells are dropped). Apart from the movers
    // so that the merge's look-ups, in hash order, stay within a few cache lines.
    std::vector<std::uint8_t> _regrid;
    std::vector<std::uint32_t> _bucketStart;
    bool _gridValid = false;
    float _gridCellSize = 0.0f;
    float _gridInverse = 0.0f;
    std::uint32_t _gridMask = 0;
    std::array<LayerMask, 32> _interacts;
    std::vector<ShapePair> _pairs;
    std::vector<ShapePair> _scratch;
};
} // namespace Engine
