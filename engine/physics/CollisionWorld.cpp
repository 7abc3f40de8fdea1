#include "engine/physics/CollisionWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <cmath>
#include <string>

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

Aabb SkinnedBounds(const Aabb& b)
{
    const float scale = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z),
                                  std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z)});
    return b.Grown(Skin + scale * 1e-6f);
}

// Normalises a query direction; false (with a warning) for NaN, infinity or a zero vector.
bool CheckRay(const Ray& ray, float maxDistance, const char* query, Vector3& direction)
{
    const float length = ray.direction.Magnitude();
    if (!Finite(ray.origin) || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance) ||
        maxDistance < 0.0f)
    {
        Log::Warning(std::string(query) + ": refused a ray with a bad origin, direction or distance");
        return false;
    }
    direction = ray.direction / length;
    return true;
}

bool ValidSphere(const Vector3& center, float radius, const char* query)
{
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f)
    {
        Log::Warning(std::string(query) + ": refused a sphere with a bad centre or radius");
        return false;
    }
    return true;
}
} // namespace

CollisionWorld::CollisionWorld()
{
    _interacts.fill(AllLayers);
}

const CollisionWorld::Entry* CollisionWorld::Find(ShapeId id) const
{
    if (id.index1 == 0 || id.index1 > _entries.size()) return nullptr;
    const Entry& e = _entries[id.index1 - 1];
    return e.alive && e.generation == id.generation ? &e : nullptr;
}

CollisionWorld::Entry* CollisionWorld::Find(ShapeId id)
{
    return const_cast<Entry*>(static_cast<const CollisionWorld*>(this)->Find(id));
}

void CollisionWorld::Link(std::uint32_t index)
{
    Entry& e = _entries[index];
    if (e.proxy != AabbTree::Null) return;
    e.proxy = _tree.Create(SkinnedBounds(e.bounds), index, MaskOfLayer(e.layer));
    ++_treeChanges;
}

void CollisionWorld::Unlink(std::uint32_t index)
{
    Entry& e = _entries[index];
    if (e.proxy == AabbTree::Null) return;
    _tree.Destroy(e.proxy);
    e.proxy = AabbTree::Null;
    ++_treeChanges;
}

void CollisionWorld::Optimize()
{
    if (_treeChanges >= 16 && _treeChanges * 4 >= _tree.LeafCount())
    {
        _tree.Rebuild();
        _treeChanges = 0;
    }
    if (!_tree.IsFlat()) _tree.Flatten();
}

ShapeId CollisionWorld::Add(const Shape& shape, const ShapeOptions& options)
{
    if (!shape.IsValid())
    {
        Log::Warning("CollisionWorld: refused a shape with a NaN, infinite or negative size");
        return {};
    }
    if (options.layer < 0 || options.layer > 31)
    {
        Log::Warning("CollisionWorld: refused a shape on layer " + std::to_string(options.layer));
        return {};
    }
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
    Entry* e = Find(id);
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
    return Find(id) != nullptr;
}

bool CollisionWorld::SetShape(ShapeId id, const Shape& shape)
{
    Entry* e = Find(id);
    if (!e) return false;
    if (!shape.IsValid())
    {
        Log::Warning("CollisionWorld: refused a shape with a NaN, infinite or negative size");
        return false;
    }
    const Vector3 displacement = shape.center - e->shape.center;
    e->shape = shape;
    e->bounds = shape.Bounds();
    // Moves are left to the tree's own rotations; only shapes coming and going count towards a rebuild.
    if (e->proxy != AabbTree::Null) _tree.Move(e->proxy, SkinnedBounds(e->bounds), displacement, MoveMargin);
    return true;
}

bool CollisionWorld::SetEnabled(ShapeId id, bool enabled)
{
    Entry* e = Find(id);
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
    Entry* e = Find(id);
    if (!e) return false;
    if (layer < 0 || layer > 31)
    {
        Log::Warning("CollisionWorld: refused layer " + std::to_string(layer));
        return false;
    }
    e->layer = static_cast<std::uint8_t>(layer);
    if (e->proxy != AabbTree::Null) _tree.SetLayers(e->proxy, MaskOfLayer(layer));
    return true;
}

bool CollisionWorld::SetTrigger(ShapeId id, bool trigger)
{
    Entry* e = Find(id);
    if (!e) return false;
    e->trigger = trigger;
    return true;
}

bool CollisionWorld::SetBody(ShapeId id, bool hasBody, std::uint64_t group)
{
    Entry* e = Find(id);
    if (!e) return false;
    e->hasBody = hasBody;
    e->group = group;
    return true;
}

bool CollisionWorld::TryGetShape(ShapeId id, Shape& shape) const
{
    const Entry* e = Find(id);
    if (!e) return false;
    shape = e->shape;
    return true;
}

void* CollisionWorld::UserData(ShapeId id) const
{
    const Entry* e = Find(id);
    return e ? e->userData : nullptr;
}

int CollisionWorld::Layer(ShapeId id) const
{
    const Entry* e = Find(id);
    return e ? e->layer : -1;
}

bool CollisionWorld::IsTrigger(ShapeId id) const
{
    const Entry* e = Find(id);
    return e && e->trigger;
}

void CollisionWorld::SetLayersInteract(int layerA, int layerB, bool interact)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
    {
        Log::Warning("CollisionWorld: refused a layer pair outside 0 to 31");
        return;
    }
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
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "Raycast", direction)) return false;
    bool found = false;
    _tree.RayCast(ray.origin, direction, maxDistance, 0.0f, filter.layers,
                  [&](std::uint32_t item, float limit)
                  {
                      const Entry& e = _entries[item];
                      if (e.trigger && !filter.includeTriggers) return limit;
                      ShapeHit h;
                      if (!Intersection::RayShape(e.shape, ray.origin, direction, limit, h)) return limit;
                      hit = h;
                      hit.shape = IdOf(item);
                      found = true;
                      return h.distance;
                  });
    return found;
}

int CollisionWorld::RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter,
                               std::span<ShapeHit> hits) const
{
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "RaycastAll", direction) || hits.empty()) return 0;
    int count = 0;
    const int capacity = static_cast<int>(std::min<std::size_t>(hits.size(), 1u << 30));
    _tree.RayCast(ray.origin, direction, maxDistance, 0.0f, filter.layers,
                  [&](std::uint32_t item, float limit)
                  {
                      const Entry& e = _entries[item];
                      if (e.trigger && !filter.includeTriggers) return limit;
                      ShapeHit h;
                      if (!Intersection::RayShape(e.shape, ray.origin, direction, limit, h)) return limit;
                      h.shape = IdOf(item);
                      hits[static_cast<std::size_t>(count++)] = h;
                      return count == capacity ? -1.0f : limit;
                  });
    return count;
}

bool CollisionWorld::SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& filter,
                                ShapeHit& hit) const
{
    Vector3 direction;
    if (!CheckRay(ray, maxDistance, "SphereCast", direction) ||
        !ValidSphere(ray.origin, radius, "SphereCast"))
        return false;
    bool found = false;
    _tree.RayCast(ray.origin, direction, maxDistance, radius, filter.layers,
                  [&](std::uint32_t item, float limit)
                  {
                      const Entry& e = _entries[item];
                      if (e.trigger && !filter.includeTriggers) return limit;
                      ShapeHit h;
                      if (!Intersection::SphereCastShape(e.shape, ray.origin, radius, direction, limit, h))
                          return limit;
                      hit = h;
                      hit.shape = IdOf(item);
                      found = true;
                      return h.distance;
                  });
    return found;
}

bool CollisionWorld::CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) const
{
    if (!ValidSphere(center, radius, "CheckSphere")) return false;
    const Vector3 r{radius, radius, radius};
    bool found = false;
    _tree.Query({center - r, center + r}, filter.layers,
                [&](std::uint32_t item)
                {
                    const Entry& e = _entries[item];
                    if (e.trigger && !filter.includeTriggers) return true;
                    found = Intersection::SphereOverlapsShape(e.shape, center, radius);
                    return !found;
                });
    return found;
}

int CollisionWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                  std::span<ShapeId> found) const
{
    if (!ValidSphere(center, radius, "OverlapSphere") || found.empty()) return 0;
    const Vector3 r{radius, radius, radius};
    std::size_t count = 0;
    _tree.Query({center - r, center + r}, filter.layers,
                [&](std::uint32_t item)
                {
                    const Entry& e = _entries[item];
                    if (e.trigger && !filter.includeTriggers) return true;
                    if (!Intersection::SphereOverlapsShape(e.shape, center, radius)) return true;
                    found[count++] = IdOf(item);
                    return count < found.size();
                });
    return static_cast<int>(count);
}

void CollisionWorld::UpdateTriggerPairs(std::vector<ShapePair>& entered)
{
    entered.clear();
    _scratch.clear();
    for (std::uint32_t i = 0; i < _entries.size(); ++i)
    {
        const Entry& self = _entries[i];
        if (!self.alive || !self.hasBody || self.proxy == AabbTree::Null) continue;
        const LayerMask partners = _interacts[self.layer];
        _tree.Query(self.bounds, partners,
                    [&](std::uint32_t j)
                    {
                        const Entry& other = _entries[j];
                        if (j == i || !(self.trigger || other.trigger)) return true;
                        // A pair of two bodies is found from both sides; keep the one from the smaller index.
                        if (other.hasBody && j < i) return true;
                        if (self.group != 0 && self.group == other.group) return true;
                        if (!Intersection::ShapesOverlap(self.shape, other.shape)) return true;
                        const ShapeId a = IdOf(i);
                        const ShapeId b = IdOf(j);
                        _scratch.push_back(a < b ? ShapePair{a, b} : ShapePair{b, a});
                        return true;
                    });
    }
    std::sort(_scratch.begin(), _scratch.end());
    std::set_difference(_scratch.begin(), _scratch.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(entered));
    _pairs.swap(_scratch);
}
} // namespace Engine
