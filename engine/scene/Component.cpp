/*
 * Connects a component to its runtime: enable changes go to the lifecycle dispatch, and routines
 * go to the scheduler with this component as their owner. The registered name is looked up by
 * dynamic type, so a subclass needs a registration of its own.
 */
#include "engine/scene/Component.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <typeindex>

namespace Engine
{
Component::~Component() = default;

std::string_view Component::TypeName() const
{
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*this)));
    return info ? std::string_view(info->name) : std::string_view();
}

void Component::SetEnabled(bool enabled)
{
    // Setting the same value again sends no notice.
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (Runtime::HasCurrent() && _owner) Runtime::Current().Dispatch().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // Covers a component not yet attached to an object too, hence the null check on the owner in
    // the message.
    if (!_owner || !_owner->ActiveInHierarchy() || _destroyRequested)
    {
        Log::Warning("Routine couldn't be started because the scene object '" +
                     (_owner ? _owner->Name() : std::string()) + "' is inactive");
        return {};
    }
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    Runtime::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    // Unlike StopRoutine, this may be called when there is no current runtime.
    if (Runtime::HasCurrent()) Runtime::Current().Routines().StopAll(*this);
}
} // namespace Engine
