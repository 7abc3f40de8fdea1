#pragma once

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Loomwork::Modules::PoolSystem
{
// A fixed, editor-filled list of scene objects handed out strictly in turn, cyclically: with N
// objects the (N + 1)-th request returns the first again, in use or not. It never creates, destroys
// or activates objects; the caller activates and places what it gets, and despawning deactivates.
// An empty list, or an object destroyed since, makes GetNextObject return null (the empty list with
// a warning) rather than fail.
class SimplePool : public Engine::Component
{
public:
    // The pooled objects, in turn order; editor-set, not empty.
    std::vector<Engine::Ref<Engine::SceneObject>> pooledObjects;

    // The component T of the next object in turn; null when that object has none (the turn still
    // moves on).
    template <class T> T* GetNextObject()
    {
        Engine::SceneObject* next = TakeNext();
        return next ? next->GetComponent<T>() : nullptr;
    }
    // Deactivates the item's object when it is one of pooledObjects; otherwise nothing. The turn
    // does not move.
    template <class T> void Despawn(T* item)
    {
        if (item) Despawn(item->Owner());
    }
    // Deactivates `object` when it is one of pooledObjects; false otherwise.
    bool Despawn(Engine::SceneObject& object);
    // Deactivates every pooled object, in list order, handed out or not.
    void DespawnAll();
    // True when `object` is one of pooledObjects.
    bool Contains(const Engine::SceneObject& object) const;
    // Position of the next object to hand out.
    int CurrentIndex() const { return _currentIndex; }

private:
    Engine::SceneObject* TakeNext();

    int _currentIndex = 0;
};
} // namespace Loomwork::Modules::PoolSystem
