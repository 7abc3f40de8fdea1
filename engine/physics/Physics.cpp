/*
 * Static entry points that answer physics queries against the current runtime's PhysicsWorld. A
 * query first gets the world through WorldForQuery, which may sync the shapes, then turns the
 * layer mask and trigger mode into a QueryFilter and runs the search on the world's collision
 * structure. What comes back names shapes by id, and these are mapped to colliders before the
 * caller sees them. The queries that fill a buffer go through scratch vectors kept by the world.
 * Nothing is stored here, so without a runtime queries find nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The current runtime's world, brought up to date for a query; null (with an error) outside a runtime.
PhysicsWorld* WorldForQuery()
{
    if (!Runtime::HasCurrent())
    {
        Log::Error("Physics: a query needs an engine runtime");
        return nullptr;
    }
    PhysicsWorld& world = Runtime::Current().Service<PhysicsWorld>();
    world.SyncForQuery();
    return &world;
}

QueryFilter Filter(LayerMask layerMask, Physics::TriggerMode triggers)
{
    // The second value is true when triggers are to be included, so Ignore gives false.
    return {layerMask, triggers == Physics::TriggerMode::Hit};
}

RaycastHit ToHit(const PhysicsWorld& world, const ShapeHit& h)
{
    // The collider is the pointer stored as the shape's user data when it was registered; the hit
    // does not own it.
    return {world.ColliderOf(h.shape), h.point, h.normal, h.distance};
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, TriggerMode triggers)
{
    PhysicsWorld* world = WorldForQuery();
    ShapeHit h;
    // The null test must come first, as the right side dereferences world. On a miss the caller's
    // hit keeps its old contents.
    if (!world ||
        !world->Collision().Raycast({origin, direction}, maxDistance, Filter(layerMask, triggers), h))
        return false;
    hit = ToHit(*world, h);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      TriggerMode triggers)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      TriggerMode triggers)
{
    // Passing a RaycastHit as the third argument selects the overload that fills one; the result
    // is then dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             LayerMask layerMask, TriggerMode triggers)
{
    PhysicsWorld* world = WorldForQuery();
    if (!world) return 0;
    std::vector<ShapeHit>& scratch = world->HitScratch();
    // The scratch only grows, so repeated queries reuse its storage. After a buffer of 16, one of
    // 4 leaves it at 16, and the span below is cut to 4 to match results.
    if (scratch.size() < results.size()) scratch.resize(results.size());
    const int n = world->Collision().RaycastAll(ray, maxDistance, Filter(layerMask, triggers),
                                                std::span<ShapeHit>(scratch.data(), results.size()));
    // Elements of results from n onwards are not written and may hold hits of an earlier query.
    for (int i = 0; i < n; ++i)
        results[static_cast<std::size_t>(i)] = ToHit(*world, scratch[static_cast<std::size_t>(i)]);
    return n;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, TriggerMode triggers)
{
    PhysicsWorld* world = WorldForQuery();
    ShapeHit h;
    if (!world || !world->Collision().SphereCast({origin, direction}, radius, maxDistance,
                                                 Filter(layerMask, triggers), h))
        return false;
    hit = ToHit(*world, h);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, TriggerMode triggers)
{
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask layerMask, TriggerMode triggers)
{
    PhysicsWorld* world = WorldForQuery();
    return world && world->Collision().CheckSphere(center, radius, Filter(layerMask, triggers));
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                           LayerMask layerMask, TriggerMode triggers)
{
    PhysicsWorld* world = WorldForQuery();
    if (!world) return 0;
    std::vector<ShapeId>& scratch = world->IdScratch();
    if (scratch.size() < results.size()) scratch.resize(results.size());
    // Only ids are collected here, since an overlap has no hit point or distance to report.
    const int n = world->Collision().OverlapSphere(center, radius, Filter(layerMask, triggers),
                                                   std::span<ShapeId>(scratch.data(), results.size()));
    for (int i = 0; i < n; ++i)
        results[static_cast<std::size_t>(i)] = world->ColliderOf(scratch[static_cast<std::size_t>(i)]);
    return n;
}

void Physics::SyncTransforms()
{
    // Goes straight to the world's sync, so it also works while autoSyncTransforms is cleared.
    if (Runtime::HasCurrent()) Runtime::Current().Service<PhysicsWorld>().SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    // The world stores whether layers interact, the opposite of ignore, hence the negation.
    // Without a runtime the call does nothing and logs nothing.
    if (Runtime::HasCurrent())
        Runtime::Current().Service<PhysicsWorld>().SetLayersInteract(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB)
{
    // With no runtime, no pair counts as ignored.
    if (!Runtime::HasCurrent()) return false;
    return !Runtime::Current().Service<PhysicsWorld>().LayersInteract(layerA, layerB);
}
} // namespace Engine
