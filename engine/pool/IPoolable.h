#pragma once

namespace Engine
{
// Implemented by components of pooled objects that reset themselves for reuse. Every IPoolable
// component of a pooled copy and of its children (active or not) gets OnSpawned after the copy was
// placed and activated, and OnDespawned while it is still active, before it is deactivated.
class IPoolable
{
public:
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() = 0;

protected:
    ~IPoolable() = default;
};
} // namespace Engine
