#pragma once

#include <cstdint>
#include <memory>

namespace Engine
{
// Shared by an object and every Ref to it; cleared when the object is freed.
struct Liveness
{
    bool alive = true;
};

// Base of scene objects, components and data assets: anything a Ref may point at.
class EngineObject
{
public:
    EngineObject() = default;
    virtual ~EngineObject() { _liveness->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // Unique for the process; never reused.
    std::uint64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<Liveness>& LivenessToken() const { return _liveness; }

private:
    static std::uint64_t NextInstanceId()
    {
        static std::uint64_t next = 1;
        return next++;
    }

    std::shared_ptr<Liveness> _liveness = std::make_shared<Liveness>();
    std::uint64_t _instanceId = NextInstanceId();
};
} // namespace Engine
