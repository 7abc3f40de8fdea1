#pragma once

#include "engine/camera/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>

namespace Engine
{
class Collider;

// The physics queries of the current runtime's PhysicsWorld. Exact geometry (no margins), against
// turned boxes, spheres and capsules. Distances are world units; directions need not be unit length.
//
// - Inactive objects and disabled colliders are never found.
// - A ray (or cast sphere) does not hit a collider it starts inside (or overlapping); one that starts on
//   a surface and moves inwards hits it at distance 0.
// - Triggers are hit unless `triggers` is TriggerMode::Ignore.
// - Bad input (a NaN, a zero direction, a negative radius or distance) finds nothing, with a warning;
//   an empty buffer finds nothing.
// - Before each query the shapes are brought up to date with their transforms, unless the world's
//   autoSyncTransforms is cleared.
class Physics
{
public:
    enum class TriggerMode
    {
        Hit,
        Ignore
    };

    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                        TriggerMode triggers = TriggerMode::Hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = AllLayers, TriggerMode triggers = TriggerMode::Hit);
    // Whether the ray enters any collider within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        LayerMask layerMask = AllLayers, TriggerMode triggers = TriggerMode::Hit);
    // Every collider the ray enters within maxDistance, written into `results` in no particular order;
    // crossings beyond its size are dropped. Returns how many were written.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                               LayerMask layerMask = AllLayers, TriggerMode triggers = TriggerMode::Hit);
    // The first collider a sphere of `radius` meets while its centre moves from origin along direction,
    // within maxDistance. The hit's distance is the centre's travel; its point is on the collider.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = AllLayers,
                           TriggerMode triggers = TriggerMode::Hit);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           LayerMask layerMask = AllLayers, TriggerMode triggers = TriggerMode::Hit);
    // Whether any collider overlaps the sphere (touching counts).
    static bool CheckSphere(const Vector3& center, float radius, LayerMask layerMask = AllLayers,
                            TriggerMode triggers = TriggerMode::Hit);
    // The colliders overlapping the sphere, in no particular order, at most the buffer's size. Returns the
    // count.
    static int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                             LayerMask layerMask = AllLayers, TriggerMode triggers = TriggerMode::Hit);

    // Brings every collider's shape up to date with its transform now.
    static void SyncTransforms();
    // Whether colliders on the two layers can enter as trigger pairs (queries go by their masks alone).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};
} // namespace Engine
