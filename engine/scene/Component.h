#pragma once

#include "engine/core/EngineObject.h"
#include "engine/core/Ref.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SceneObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

// The optional argument of a broadcast message (see SceneObject::Broadcast).
using MessageArg = std::any;

// Behaviour attached to a scene object. The engine calls the On... steps at fixed moments:
// OnCreate at the object's first activation; OnEnable / OnDisable as the component becomes
// active-and-enabled or stops being so; OnStart before its first frame; OnFrame each frame while
// active-and-enabled; OnTriggerEntered from the physics step; OnFocusChanged and OnQuit for the
// application notices; OnDestroy when it is freed (end of the frame it was destroyed in), only if
// it was ever created. Among components activated together, lower ExecutionOrder() goes first.
class Component : public EngineObject
{
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    // Name of the component type as registered (empty for unregistered test components).
    virtual std::string_view TypeName() const;
    // Lower runs first among components activated together and in the per-frame pass.
    virtual int ExecutionOrder() const { return 0; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // The object is active in the hierarchy, this component is enabled and has been created.
    bool IsActiveAndEnabled() const { return _enabledNow; }
    // Destroy() was called on it or on its object (it is freed at the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Timed routines run while the object is active; they stop when it is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Answers a broadcast message; return true when the message is one this component handles.
    virtual bool OnMessage(std::string_view message, const MessageArg& arg)
    {
        (void)message;
        (void)arg;
        return false;
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnTriggerEntered(Collider& other) { (void)other; }
    virtual void OnFocusChanged(bool hasFocus) { (void)hasFocus; }
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Lifecycle;

    SceneObject* _owner = nullptr;
    std::uint64_t _sequence = 0; // creation order, breaks ties in execution order
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledNow = false;
    bool _destroyRequested = false;
    bool _inPending = false;
    std::int32_t _frameSlot = -1;
};
} // namespace Engine
