#include "engine/physics/CollisionWorld.h"

#include "engine/log/Refusal.h"
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine
{
namespace
{
// Leaves keep a small skin around the exact bounds so that rounding in the box test never loses a ray that
// only grazes a shape; the exact tests decide.
constexpr float Skin = 1e-3f;
// Extra room given to a leaf that has to be reinserted because its shape moved out of its box.
constexpr float MoveMargin = 0.1f;

bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Inlined: every moving shape takes it at every step.
[[gnu::always_inline]] inline Aabb SkinnedBounds(const Aabb& b)
{
    // Pairwise, so that it compiles to a few vector maxima.
    const float lows = std::max(std::max(std::fabs(b.min.x), std::fabs(b.min.y)), std::fabs(b.min.z));
    const float highs = std::max(std::max(std::fabs(b.max.x), std::fabs(b.max.y)), std::fabs(b.max.z));
    return b.Grown(Skin + std::max(lows, highs) * 1e-6f);
}

// Normalises a query direction; false (with a warning) for NaN, infinity or a zero vector.
bool CheckRay(const Ray& ray, float maxDistance, const char* query, Vector3& direction)
{
    const float length = ray.direction.Magnitude();
    ENGINE_REFUSE_IF(!Finite(ray.origin) || !std::isfinite(length) || length < 1e-12f ||
                         std::isnan(maxDistance) || maxDistance < 0.0f,
                     query, "a ray with a bad origin, direction or distance",
                     "give a finite origin, a non-zero direction and a distance of zero or more world units",
                     false);
    direction = ray.direction / length;
    return true;
}

bool ValidSphere(const Vector3& center, float radius, const char* query)
{
    ENGINE_REFUSE_IF(!Finite(center) || !std::isfinite(radius) || radius < 0.0f, query,
                     "a sphere with a bad centre or radius",
                     "give a finite centre and a radius of zero or more", false);
    return true;
}
} // namespace

CollisionWorld::CollisionWorld() : _owner(NextOwnerTag())
{
    _interacts.fill(AllLayers);
}

std::uint32_t CollisionWorld::NextOwnerTag()
{
    // Worlds are made on the main thread; the tag only has to differ between worlds alive together, and
    // 0 stays the tag of null ids.
    static std::uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

const CollisionWorld::Entry* CollisionWorld::Lookup(ShapeId id) const
{
    if (id.owner != _owner || id.index1 == 0 || id.index1 > _entries.size()) return nullptr;
    const Entry& e = _entries[id.index1 - 1];
    return e.alive && e.generation == id.generation ? &e : nullptr;
}

const CollisionWorld::Entry* CollisionWorld::Find(ShapeId id, const char* operation) const
{
    if (const Entry* e = Lookup(id)) return e;
    // A null id is what a shape-less holder keeps (a collider outside any world): refused quietly.
    if (id.IsNull()) return nullptr;
    if (id.owner != _owner)
        Refuse(std::string("CollisionWorld::") + operation, "a shape id of another collision world",
               "pass the id this world's Add returned");
    else
        Refuse(std::string("CollisionWorld::") + operation, "the id of a removed shape",
               "add the shape again and use the id that returns");
    return nullptr;
}

CollisionWorld::Entry* CollisionWorld::Find(ShapeId id, const char* operation)
{
    return const_cast<Entry*>(static_cast<const CollisionWorld*>(this)->Find(id, operation));
}

void CollisionWorld::Link(std::uint32_t index)
{
    Entry& e = _entries[index];
    if (e.proxy != AabbTree::Null) return;
    if (e.hasBody)
    {
        Mover m;
        m.box = SkinnedBounds(e.bounds);
        m.group = e.group;
        m.entry = index;
        m.layer = e.layer;
        m.trigger = e.trigger;
        e.proxy = _moving.Create(m.box, index, MaskOfLayer(e.layer));
        m.proxy = e.proxy;
        e.moverSlot = static_cast<std::int32_t>(_movers.size());
        _movers.push_back(m);
        ++_movingChanges;
        _gridValid = false; // the grid names movers by slot
    }
    else
    {
        e.proxy = _tree.Create(SkinnedBounds(e.bounds), index, MaskOfLayer(e.layer));
        ++_treeChanges;
    }
}

void CollisionWorld::Unlink(std::uint32_t index)
{
    Entry& e = _entries[index];
    if (e.proxy == AabbTree::Null) return;
    if (e.hasBody)
    {
        _moving.Destroy(e.proxy);
        const auto slot = static_cast<std::size_t>(e.moverSlot);
        _movers[slot] = _movers.back();
        _entries[_movers[slot].entry].moverSlot = static_cast<std::int32_t>(slot);
        _movers.pop_back();
        e.moverSlot = -1;
        ++_movingChanges;
        _gridValid = false;
    }
    else
    {
        _tree.Destroy(e.proxy);
        ++_treeChanges;
    }
    e.proxy = AabbTree::Null;
}

namespace
{
// Rebuilds a tree once enough shapes came and went since its last rebuild, and refreshes its fast copy.
void RefreshTree(AabbTree& tree, int& changes)
{
    if (changes >= 16 && changes * 4 >= tree.LeafCount())
    {
        tree.Rebuild();
        changes = 0;
    }
    if (!tree.IsFlat()) tree.Flatten();
}
} // namespace

void CollisionWorld::Optimize()
{
    RefreshTree(_tree, _treeChanges);
    // Shapes coming and going change the moving tree at once; their moves reach it at the next query.
    if (!_movingBoxesStale) RefreshMoving();
}

void CollisionWorld::RefreshMoving() const
{
    if (_movingBoxesStale)
    {
        // The moves since the last query: each leaf takes its box in place, then one refit.
        _movingBoxesStale = false;
        for (const Mover& m : _movers)
            _moving.SetBox(m.proxy, m.box);
    }
    if (_moving.NeedsRefit())
    {
        _moving.Refit();
        // Refitting never changes which leaves share a subtree; shapes that part ways leave ever larger
        // inner boxes behind, so past four times the cost of a fresh build the tree is built again (a loose
        // tree only slows the few queries of a frame; a rebuild costs n log n).
        if (_moving.LeafCount() >= 16 && _moving.Cost() > 4.0f * _moving.CostAtRebuild())
            _movingChanges = std::max(_movingChanges, std::max(16, _moving.LeafCount()));
    }
    RefreshTree(_moving, _movingChanges);
}

const AabbTree& CollisionWorld::MovingTree() const
{
    RefreshMoving();
    return _moving;
}

ShapeId CollisionWorld::Add(const Shape& shape, const ShapeOptions& options)
{
    ENGINE_REFUSE_IF(!shape.IsValid(), "CollisionWorld::Add", "a shape with a NaN, infinite or negative size",
                     "give finite sizes of zero or more", {});
    ENGINE_REFUSE_IF(options.layer < 0 || options.layer > 31, "CollisionWorld::Add",
                     "a shape on layer " + std::to_string(options.layer), "use a layer from 0 to 31", {});
    std::uint32_t index;
    if (!_freeSlots.empty())
    {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.shape = shape;
    e.bounds = shape.Bounds();
    e.userData = options.userData;
    e.group = options.group;
    e.layer = static_cast<std::uint8_t>(options.layer);
    e.trigger = options.trigger;
    e.enabled = options.enabled;
    e.hasBody = options.hasBody;
    e.alive = true;
    e.proxy = AabbTree::Null;
    if (e.enabled) Link(index);
    ++_count;
    return IdOf(index);
}

bool CollisionWorld::Remove(ShapeId id)
{
    Entry* e = Find(id, "Remove");
    if (!e) return false;
    const std::uint32_t index = id.index1 - 1;
    Unlink(index);
    e->alive = false;
    e->userData = nullptr;
    // Generation 0 is never handed out, so a wrapped counter cannot revive an old id of value 0.
    if (++e->generation == 0) e->generation = 1;
    _freeSlots.push_back(index);
    --_count;
    return true;
}

bool CollisionWorld::IsValid(ShapeId id) const
{
    return Lookup(id) != nullptr;
}

bool CollisionWorld::SetShape(ShapeId id, const Shape& shape)
{
    Entry* e = Find(id, "SetShape");
    if (!e) return false;
    ENGINE_REFUSE_IF(!shape.IsValid(), "CollisionWorld::SetShape",
                     "a shape with a NaN, infinite or negative size", "give finite sizes of zero or more",
                     false);
    const Vector3 displacement = shape.center - e->shape.center;
    e->shape = shape;
    e->bounds = shape.Bounds();
    UpdateProxy(*e, displacement);
    return true;
}

bool CollisionWorld::Translate(ShapeId id, const Vector3& delta)
{
    // The look-up of a live id inline; only a refusal takes the general path, for its warning.
    Entry* e = const_cast<Entry*>(Lookup(id));
    if (!e) [[unlikely]]
    {
        Find(id, "Translate");
        return false;
    }
    const Aabb bounds{e->bounds.min + delta, e->bounds.max + delta};
    // The old bounds are finite, so new ones are finite exactly when the delta is and the move stays within
    // the float range.
    constexpr float Largest = std::numeric_limits<float>::max();
    const bool finite = std::fabs(bounds.min.x) <= Largest && std::fabs(bounds.min.y) <= Largest &&
                        std::fabs(bounds.min.z) <= Largest && std::fabs(bounds.max.x) <= Largest &&
                        std::fabs(bounds.max.y) <= Largest && std::fabs(bounds.max.z) <= Largest;
    ENGINE_REFUSE_IF(!finite, "CollisionWorld::Translate",
                     "a move that is not finite or leaves the float range", "", false);
    // In place: the shape is most of a hundred bytes.
    e->shape.center += delta;
    if (e->shape.kind == Shape::Kind::Capsule) // the other kinds keep their unused members zero
    {
        e->shape.segmentA += delta;
        e->shape.segmentB += delta;
    }
    e->bounds = bounds;
    if (e->moverSlot >= 0)
    {
        _movers[static_cast<std::size_t>(e->moverSlot)].box = SkinnedBounds(bounds);
        _movingBoxesStale = true;
    }
    else
        UpdateProxy(*e, delta);
    return true;
}

void CollisionWorld::UpdateProxy(Entry& e, const Vector3& displacement)
{
    if (e.proxy == AabbTree::Null) return;
    // Still shapes rarely move: a fattened box and a reinsertion now and then keep their tree tight. Moving
    // shapes move every step, which the moving tree takes in place and refits once at the next Optimize.
    // Moves count towards no rebuild; only shapes coming and going do.
    if (Mover* m = MoverOf(e))
    {
        m->box = SkinnedBounds(e.bounds);
        _movingBoxesStale = true;
    }
    else
        _tree.Move(e.proxy, SkinnedBounds(e.bounds), displacement, MoveMargin);
}

bool CollisionWorld::SetEnabled(ShapeId id, bool enabled)
{
    Entry* e = Find(id, "SetEnabled");
    if (!e) return false;
    e->enabled = enabled;
    if (enabled)
        Link(id.index1 - 1);
    else
        Unlink(id.index1 - 1);
    return true;
}

bool CollisionWorld::SetLayer(ShapeId id, int layer)
{
    Entry* e = Find(id, "SetLayer");
    if (!e) return false;
    ENGINE_REFUSE_IF(layer < 0 || layer > 31, "CollisionWorld::SetLayer", "layer " + std::to_string(layer),
                     "use a layer from 0 to 31", false);
    e->layer = static_cast<std::uint8_t>(layer);
    if (e->proxy != AabbTree::Null) TreeOf(*e).SetLayers(e->proxy, MaskOfLayer(layer));
    if (Mover* m = MoverOf(*e)) m->layer = e->layer;
    return true;
}

bool CollisionWorld::SetTrigger(ShapeId id, bool trigger)
{
    Entry* e = Find(id, "SetTrigger");
    if (!e) return false;
    e->trigger = trigger;
    if (Mover* m = MoverOf(*e)) m->trigger = trigger;
    return true;
}

bool CollisionWorld::SetBody(ShapeId id, bool hasBody, std::uint64_t group)
{
    Entry* e = Find(id, "SetBody");
    if (!e) return false;
    e->group = group;
    if (Mover* m = MoverOf(*e)) m->group = group;
    if (e->hasBody == hasBody) return true;
    // The shape changes trees.
    const std::uint32_t index = id.index1 - 1;
    const bool linked = e->proxy != AabbTree::Null;
    Unlink(index);
    e->hasBody = hasBody;
    if (linked) Link(index);
    return true;
}

bool CollisionWorld::TryGetShape(ShapeId id, Shape& shape) const
{
    const Entry* e = Find(id, "TryGetShape");
    if (!e) return false;
    shape = e->shape;
    return true;
}

void* CollisionWorld::UserData(ShapeId id) const
{
    const Entry* e = Find(id, "UserData");
    return e ? e->userData : nullptr;
}

int CollisionWorld::Layer(ShapeId id) const
{
    const Entry* e = Find(id, "Layer");
    return e ? e->layer : -1;
}

bool CollisionWorld::IsTrigger(ShapeId id) const
{
    const Entry* e = Find(id, "IsTrigger");
    return e && e->trigger;
}

void CollisionWorld::SetLayersInteract(int layerA, int layerB, bool interact)
{
    ENGINE_REFUSE_IF(layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31,
                     "CollisionWorld::SetLayersInteract", "a layer pair outside 0 to 31",
                     "use layers from 0 to 31");
    if (interact)
    {
        _interacts[layerA] |= MaskOfLayer(layerB);
        _interacts[layerB] |= MaskOfLayer(layerA);
    }
    else
    {
        _interacts[layerA] &= ~MaskOfLayer(layerB);
        _interacts[layerB] &= ~MaskOfLayer(layerA);
    }
}

bool CollisionWorld::LayersInteract(int layerA, int layerB) const
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (_interacts[layerA] & MaskOfLayer(layerB)) != 0;
}

bool CollisionWorld::Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter,
                             ShapeHit& hit) const
{
    RefreshMoving();
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "Raycast", direction)) return false;
    bool found = false;
    auto visit = [&](std::uint32_t item, float limit)
    {
        const Entry& e = _entries[item];
        if (!filter.includeTriggers && e.trigger) return limit;
        ShapeHit h;
        if (!Intersection::RayShape(e.shape, ray.origin, direction, limit, h)) return limit;
        hit = h;
        hit.shape = IdOf(item);
        found = true;
        return h.distance;
    };
    _tree.RayCast(ray.origin, direction, maxDistance, 0.0f, filter.layers, visit);
    _moving.RayCast(ray.origin, direction, found ? hit.distance : maxDistance, 0.0f, filter.layers, visit);
    return found;
}

int CollisionWorld::RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter,
                               std::span<ShapeHit> hits) const
{
    RefreshMoving();
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "RaycastAll", direction) || hits.empty()) return 0;
    int count = 0;
    const int capacity = static_cast<int>(std::min<std::size_t>(hits.size(), 1u << 30));
    auto visit = [&](std::uint32_t item)
    {
        const Entry& e = _entries[item];
        if (!filter.includeTriggers && e.trigger) return true;
        ShapeHit h;
        if (!Intersection::RayShape(e.shape, ray.origin, direction, maxDistance, h)) return true;
        h.shape = IdOf(item);
        hits[static_cast<std::size_t>(count++)] = h;
        return count < capacity;
    };
    _tree.RayCastAll(ray.origin, direction, maxDistance, 0.0f, filter.layers, visit);
    if (count < capacity) _moving.RayCastAll(ray.origin, direction, maxDistance, 0.0f, filter.layers, visit);
    return count;
}

bool CollisionWorld::SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& filter,
                                ShapeHit& hit) const
{
    RefreshMoving();
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "SphereCast", direction) ||
        !ValidSphere(ray.origin, radius, "SphereCast"))
        return false;
    bool found = false;
    auto visit = [&](std::uint32_t item, float limit)
    {
        const Entry& e = _entries[item];
        if (!filter.includeTriggers && e.trigger) return limit;
        ShapeHit h;
        if (!Intersection::SphereCastShape(e.shape, ray.origin, radius, direction, limit, h)) return limit;
        hit = h;
        hit.shape = IdOf(item);
        found = true;
        return h.distance;
    };
    _tree.RayCast(ray.origin, direction, maxDistance, radius, filter.layers, visit);
    _moving.RayCast(ray.origin, direction, found ? hit.distance : maxDistance, radius, filter.layers, visit);
    return found;
}

bool CollisionWorld::CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) const
{
    RefreshMoving();
    if (!ValidSphere(center, radius, "CheckSphere")) return false;
    const Vector3 r{radius, radius, radius};
    bool found = false;
    auto visit = [&](std::uint32_t item)
    {
        const Entry& e = _entries[item];
        if (!filter.includeTriggers && e.trigger) return true;
        found = Intersection::SphereOverlapsShape(e.shape, center, radius);
        return !found;
    };
    _tree.Query({center - r, center + r}, filter.layers, visit);
    if (!found) _moving.Query({center - r, center + r}, filter.layers, visit);
    return found;
}

int CollisionWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                  std::span<ShapeId> found) const
{
    RefreshMoving();
    if (!ValidSphere(center, radius, "OverlapSphere") || found.empty()) return 0;
    const Vector3 r{radius, radius, radius};
    std::size_t count = 0;
    auto visit = [&](std::uint32_t item)
    {
        const Entry& e = _entries[item];
        if (!filter.includeTriggers && e.trigger) return true;
        if (!Intersection::SphereOverlapsShape(e.shape, center, radius)) return true;
        found[count++] = IdOf(item);
        return count < found.size();
    };
    _tree.Query({center - r, center + r}, filter.layers, visit);
    if (count < found.size()) _moving.Query({center - r, center + r}, filter.layers, visit);
    return static_cast<int>(count);
}

void CollisionWorld::TestPair(std::uint32_t i, std::uint32_t j)
{
    if (!Intersection::ShapesOverlap(_entries[i].shape, _entries[j].shape)) return;
    const ShapeId a = IdOf(i);
    const ShapeId b = IdOf(j);
    _scratch.push_back(a < b ? ShapePair{a, b} : ShapePair{b, a});
}

void CollisionWorld::UpdateTriggerPairs(std::vector<ShapePair>& entered)
{
    entered.clear();
    _scratch.clear();
    // Moving shapes against still ones: one search each in the still shapes' tree, whose size does not grow
    // with the number of moving shapes.
    if (_tree.LeafCount() > 0)
    {
        for (const Mover& m : _movers)
        {
            const std::uint32_t i = m.entry;
            const Entry& self = _entries[i];
            _tree.Query(self.bounds, _interacts[self.layer],
                        [&](std::uint32_t j)
                        {
                            const Entry& other = _entries[j];
                            if (!(self.trigger || other.trigger)) return true;
                            if (self.group != 0 && self.group == other.group) return true;
                            TestPair(i, j);
                            return true;
                        });
        }
    }
    FindMovingPairs();
    std::sort(_scratch.begin(), _scratch.end());
    std::set_difference(_scratch.begin(), _scratch.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(entered));
    _pairs.swap(_scratch);
}

namespace
{
// Grid cells a box may span per axis before the shape is searched in the tree instead.
constexpr std::int32_t MaxCellsPerAxis = 4;

constexpr float CellLimit = 1073741824.0f;

// Clamped so that far-off or huge shapes still give integers; clamping keeps the order, which is all the
// pair search relies on. Out of line: the far-off case is rare, and the common one is inlined below.
[[gnu::noinline]] std::int32_t FarCellOf(float c)
{
    return static_cast<std::int32_t>(std::clamp(std::floor(c), -CellLimit, CellLimit));
}

inline std::int32_t CellOf(float v, float inverseSize)
{
    const float c = v * inverseSize;
    if (!(std::fabs(c) < CellLimit)) [[unlikely]]
        return FarCellOf(c);
    // The floor by truncation, without the library call: below the limit the truncated value is exact as
    // a float (from 2^23 on, c is a whole number already).
    const auto truncated = static_cast<std::int32_t>(c);
    return truncated - (static_cast<float>(truncated) > c ? 1 : 0);
}

std::uint32_t HashCell(std::int32_t x, std::int32_t y, std::int32_t z)
{
    return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
           static_cast<std::uint32_t>(z) * 83492791u;
}
} // namespace

namespace
{
struct CellRange
{
    std::int32_t c[6];
    bool large;
};

CellRange RangeOf(const Aabb& box, float inverse, bool gridless)
{
    CellRange r{{CellOf(box.min.x, inverse), CellOf(box.min.y, inverse), CellOf(box.min.z, inverse),
                 CellOf(box.max.x, inverse), CellOf(box.max.y, inverse), CellOf(box.max.z, inverse)},
                false};
    r.large = gridless || std::int64_t{r.c[3]} - r.c[0] >= MaxCellsPerAxis ||
              std::int64_t{r.c[4]} - r.c[1] >= MaxCellsPerAxis ||
              std::int64_t{r.c[5]} - r.c[2] >= MaxCellsPerAxis;
    return r;
}

// Below this a cell index and the next one are exact as floats.
constexpr float ExactCellLimit = 4194304.0f;

void KeepRange(const CellRange& r, std::int32_t (&cells)[6], float (&floors)[6])
{
    for (int k = 0; k < 6; ++k)
    {
        cells[k] = r.c[k];
        const auto f = static_cast<float>(r.c[k]);
        floors[k] = std::fabs(f) < ExactCellLimit ? f : std::numeric_limits<float>::quiet_NaN();
    }
}

// Whether the box still has the cell range kept in `floors`: each scaled side lies in [floor, floor + 1),
// which is what CellOf's floor gives the same cell for. No conversions, so a step over shapes that kept
// their cells costs a few compares each.
inline bool SameRange(const Aabb& box, float inverse, const float (&floors)[6])
{
    static_assert(sizeof(Aabb) == 6 * sizeof(float), "a box is its six sides in a row");
#if defined(__SSE2__)
    // Two overlapping groups of four sides (the middle two twice): the same products and compares. Loaded
    // straight from the box: a copy through the stack would stall on the copy's narrower stores.
    const auto* sides = reinterpret_cast<const float*>(&box);
    const __m128 scale = _mm_set1_ps(inverse);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 low = _mm_mul_ps(_mm_loadu_ps(sides), scale);
    const __m128 high = _mm_mul_ps(_mm_loadu_ps(sides + 2), scale);
    const __m128 lowFloor = _mm_loadu_ps(floors);
    const __m128 highFloor = _mm_loadu_ps(floors + 2);
    const __m128 inside =
        _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(low, lowFloor), _mm_cmplt_ps(low, _mm_add_ps(lowFloor, one))),
                   _mm_and_ps(_mm_cmpge_ps(high, highFloor), _mm_cmplt_ps(high, _mm_add_ps(highFloor, one))));
    return _mm_movemask_ps(inside) == 0xF;
#else
    float sides[6];
    std::memcpy(sides, &box.min, sizeof(Vector3));
    std::memcpy(sides + 3, &box.max, sizeof(Vector3));
    bool same = true;
    for (int k = 0; k < 6; ++k)
    {
        const float c = sides[k] * inverse;
        same = same && c >= floors[k] && c < floors[k] + 1.0f;
    }
    return same;
#endif
}

template <class Out> void PushCells(const CellRange& r, std::uint32_t slot, std::uint32_t mask, Out& out)
{
    for (std::int32_t x = r.c[0]; x <= r.c[3]; ++x)
        for (std::int32_t y = r.c[1]; y <= r.c[4]; ++y)
            for (std::int32_t z = r.c[2]; z <= r.c[5]; ++z)
                out.push_back({x, y, z, HashCell(x, y, z) & mask, slot});
}
} // namespace

void CollisionWorld::BuildGrid(float cellSize)
{
    // Sizes near the float range leave no usable cell: then every shape searches the tree.
    const bool gridless = !(cellSize > 0.0f) || !std::isfinite(cellSize);
    _gridCellSize = gridless ? 0.0f : cellSize;
    _gridInverse = gridless ? 0.0f : 1.0f / cellSize;
    _gridValid = true;
    // Room for eight cells a shape up front: the count moves a little from step to step as shapes cross
    // cell borders, and a warm search must not grow its buffers.
    const std::size_t room = 8 * _movers.size();
    _cells.clear();
    _cells.reserve(room);
    _cellsByBucket.reserve(room);
    _mergedCells.reserve(room);
    _regrid.assign(_movers.size(), 0);
    _bucketStart.reserve(std::bit_ceil(room) + 1);
    for (std::uint32_t slot = 0; slot < _movers.size(); ++slot)
    {
        Mover& m = _movers[slot];
        const CellRange r = RangeOf(m.box, _gridInverse, gridless);
        KeepRange(r, m.cells, m.cellFloors);
        m.large = r.large;
        if (!m.large) PushCells(r, slot, 0, _cells);
    }

    // Counting sort of the cells by hash bucket (at least twice as many buckets as cells, a power of two,
    // so that updates have room); the sorted array is then walked run by run, never bucket by bucket.
    std::size_t buckets = 16;
    while (buckets < 2 * _cells.size())
        buckets *= 2;
    _gridMask = static_cast<std::uint32_t>(buckets - 1);
    _bucketStart.assign(buckets + 1, 0);
    for (Cell& c : _cells)
    {
        c.bucket = HashCell(c.x, c.y, c.z) & _gridMask;
        ++_bucketStart[c.bucket + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b)
        _bucketStart[b + 1] += _bucketStart[b];
    _cellsByBucket.resize(_cells.size());
    for (const Cell& c : _cells)
        _cellsByBucket[_bucketStart[c.bucket]++] = c;
}

bool CollisionWorld::UpdateGrid()
{
    const bool gridless = _gridCellSize == 0.0f;
    _cells.clear();
    _regrid.resize(_movers.size());
    bool any = false;
    const float inverse = _gridInverse;
    std::size_t dropped = 0; // the old cells of the shapes that move to new ones
    for (std::uint32_t slot = 0; slot < _movers.size(); ++slot)
    {
        Mover& m = _movers[slot];
        if (SameRange(m.box, inverse, m.cellFloors))
        {
            _regrid[slot] = 0;
            continue;
        }
        const CellRange r = RangeOf(m.box, inverse, gridless);
        const bool regrid = r.large != m.large || !std::equal(r.c, r.c + 6, m.cells);
        _regrid[slot] = regrid;
        if (!regrid) continue;
        any = true;
        if (!m.large)
            dropped += static_cast<std::size_t>(m.cells[3] - m.cells[0] + 1) *
                       static_cast<std::size_t>(m.cells[4] - m.cells[1] + 1) *
                       static_cast<std::size_t>(m.cells[5] - m.cells[2] + 1);
        KeepRange(r, m.cells, m.cellFloors);
        m.large = r.large;
        if (!m.large) PushCells(r, slot, _gridMask, _cells);
    }
    if (!any) return true;
    // The new cells in bucket order, merged with the kept ones (those of unmoved shapes) in one pass.
    std::sort(_cells.begin(), _cells.end(), [](const Cell& a, const Cell& b) { return a.bucket < b.bucket; });
    const std::size_t added = _cells.size();
    const std::size_t kept = _cellsByBucket.size();
    _mergedCells.resize(kept - dropped + added);
    Cell* out = _mergedCells.data();
    const Cell* fresh = _cells.data();
    const Cell* freshEnd = fresh + added;
    const std::uint8_t* regridOf = _regrid.data();
    for (const Cell& c : _cellsByBucket)
    {
        if (regridOf[c.mover]) continue;
        while (fresh != freshEnd && fresh->bucket < c.bucket)
            *out++ = *fresh++;
        *out++ = c;
    }
    while (fresh != freshEnd)
        *out++ = *fresh++;
    _cellsByBucket.swap(_mergedCells);
    return _cellsByBucket.size() <= _gridMask + 1;
}

// Pairs of moving shapes, found in a uniform grid: each shape sits in the few cells its box touches, the
// cells are kept sorted by a hash bucket, and only shapes sharing a cell are compared. A step moves only the
// shapes whose cell range changed (most keep theirs), with one sequential merge; every step is linear in the
// number of moving shapes. The pairs found are sorted afterwards, so the order of the grid never shows.
void CollisionWorld::FindMovingPairs()
{
    if (_movers.size() < 2)
    {
        _gridValid = false;
        return;
    }
    bool anyTrigger = false;
    float extentSum = 0.0f;
    for (const Mover& m : _movers)
    {
        anyTrigger = anyTrigger || m.trigger;
        const Vector3 size = m.box.max - m.box.min;
        extentSum += std::max({size.x, size.y, size.z});
    }
    // Without a trigger among them no two moving shapes can pair (and the grid is not kept up).
    if (!anyTrigger)
    {
        _gridValid = false;
        return;
    }

    // Cells twice the mean size hold most shapes in one to eight cells.
    const float cellSize = 2.0f * extentSum / static_cast<float>(_movers.size());
    const bool drifted = !(cellSize <= 2.0f * _gridCellSize && cellSize >= 0.5f * _gridCellSize);
    if (!_gridValid || drifted || !UpdateGrid()) BuildGrid(cellSize);
    const float inverse = _gridInverse;

    auto candidates = [&](const Mover& a, const Mover& b)
    {
        return (a.trigger || b.trigger) && (_interacts[a.layer] & MaskOfLayer(b.layer)) != 0 &&
               !(a.group != 0 && a.group == b.group) && a.box.Overlaps(b.box);
    };
    const std::size_t count = _cellsByBucket.size();
    for (std::size_t p = 0; p < count; ++p)
    {
        const Cell& cp = _cellsByBucket[p];
        for (std::size_t q = p + 1; q < count && _cellsByBucket[q].bucket == cp.bucket; ++q)
        {
            const Cell& cq = _cellsByBucket[q];
            if (cq.x != cp.x || cq.y != cp.y || cq.z != cp.z) continue; // another cell, same bucket
            const Mover& a = _movers[cp.mover];
            const Mover& o = _movers[cq.mover];
            if (!candidates(a, o)) continue;
            // Two boxes share every cell their overlap touches; only the cell of the overlap's low corner
            // reports them, so each pair comes once.
            if (CellOf(std::max(a.box.min.x, o.box.min.x), inverse) != cp.x ||
                CellOf(std::max(a.box.min.y, o.box.min.y), inverse) != cp.y ||
                CellOf(std::max(a.box.min.z, o.box.min.z), inverse) != cp.z)
                continue;
            TestPair(a.entry, o.entry);
        }
    }

    // Shapes too large for the grid search the moving tree; a pair of two of them is found from both sides
    // and kept from the smaller slot.
    if (std::none_of(_movers.begin(), _movers.end(), [](const Mover& m) { return m.large; })) return;
    RefreshMoving();
    for (std::uint32_t slot = 0; slot < _movers.size(); ++slot)
    {
        const Mover& m = _movers[slot];
        if (!m.large) continue;
        _moving.Query(m.box, _interacts[m.layer],
                      [&](std::uint32_t j)
                      {
                          const auto other = static_cast<std::uint32_t>(_entries[j].moverSlot);
                          if (other == slot) return true;
                          const Mover& o = _movers[other];
                          if (o.large && other < slot) return true;
                          if (candidates(m, o)) TestPair(m.entry, o.entry);
                          return true;
                      });
    }
}
} // namespace Engine
