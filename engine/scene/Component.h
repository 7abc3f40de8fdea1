#pragma once

#include "engine/core/EngineObject.h"
#include "engine/core/Ref.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

    // The notices a component type answers, worked out from which of OnFrame, OnFocusChanged and OnQuit
    // it overrides: the dispatch keeps a list for each, so a component that overrides none of them costs
    // no call a frame. An override must not call the base's (empty) step.
    enum Hook : std::uint8_t
    {
        FrameHook = 1,
        FocusHook = 2,
        QuitHook = 4,
        AllHooks = FrameHook | FocusHook | QuitHook,
    };
    template <class T> static constexpr std::uint8_t HooksOf()
    {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<std::uint8_t>((OverridesFrame<T>() ? FrameHook : 0) |
                                         (OverridesFocus<T>() ? FocusHook : 0) |
                                         (OverridesQuit<T>() ? QuitHook : 0));
    }
    // Makes a component of type T with its hooks known; components made otherwise are called for every
    // notice (their hooks are unknown).
    template <class T, class... Args> static std::unique_ptr<T> Make(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->_hooks = HooksOf<T>();
        return component;
    }
    std::uint8_t Hooks() const { return _hooks; }

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const { return *_transform; }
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
    friend class UiKinds;
    friend class DrawKinds;

    // Named through T, a step T does not override is the base's (its pointer's class is Component); one
    // that T overrides has T's class, or is out of reach from here when T declared it private.
    template <class T> static constexpr bool OverridesFrame()
    {
        if constexpr (requires { &T::OnFrame; })
            return !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        else
            return true;
    }
    template <class T> static constexpr bool OverridesFocus()
    {
        if constexpr (requires { &T::OnFocusChanged; })
            return !std::is_same_v<decltype(&T::OnFocusChanged), void (Component::*)(bool)>;
        else
            return true;
    }
    template <class T> static constexpr bool OverridesQuit()
    {
        if constexpr (requires { &T::OnQuit; })
            return !std::is_same_v<decltype(&T::OnQuit), void (Component::*)()>;
        else
            return true;
    }

    SceneObject* _owner = nullptr;
    // The owner's transform, kept here so that the many per-frame reads of it take one load, not two.
    Transform* _transform = nullptr;
    std::uint64_t _sequence = 0; // creation order, breaks ties in execution order
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledNow = false;
    bool _destroyRequested = false;
    std::uint8_t _hooks = AllHooks;
    // Where the component sits in each of the dispatch's hook lists: -1 in none, an index of the live list,
    // or -2 - an index of the list's pending additions.
    std::int32_t _slots[3] = {-1, -1, -1};
    // The interface roles of the component's type, kept here by UiKinds after its first answer, so the
    // hit test and the draw list read them without a table lookup. All ones: not asked yet.
    mutable std::uint32_t _uiRoles = ~0u;
    // The same for the drawn roles, kept by DrawKinds.
    mutable std::uint32_t _drawRoles = ~0u;
};
} // namespace Engine
