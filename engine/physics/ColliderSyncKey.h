#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine
{
class Transform;

// What a collider's shape was last computed from: the transform chain (up to four levels), the fields,
// the layer and flag, and the world's count of rigid-body changes; and where the object stood when the
// shape was last moved, with the count of moves since it was last rebuilt. The physics world keeps one for
// each registered collider in a packed array in the colliders' order, so that a sync reads them in a row
// instead of from each collider's heap block.
struct ColliderSyncKey
{
    static constexpr int MaxDepth = 4;
    static constexpr int MaxTranslations = 64;
    // One level of the chain, the object's own first; a level's fields share a cache line or two, so a
    // shape under one or two levels is checked from few lines.
    struct Level
    {
        const Transform* transform = nullptr;
        std::uint32_t version = 0; // the transform's Version() when its values were read
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    int depth = -1; // -1 when nothing is cached, MaxDepth + 1 for a chain too deep to cache
    int layer = -1;
    bool trigger = false;
    int translations = 0;
    Vector3 center;
    float fields[5] = {};
    Vector3 worldPosition;
    std::uint64_t bodies = 0;
    std::uint64_t bodyId = 0;    // instance id of the attached rigid body, 0 for none
    std::uint64_t hierarchy = 0; // SceneObject::HierarchyChanges() when the chain was read
    std::uint64_t layers = 0;    // SceneObject::LayerChanges() when the layer was last read
    Level levels[MaxDepth];
};
} // namespace Engine
