#include "engine/assets/TypeRegistry.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Engine
{
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance()
{
    // Built on first use: registrations run from static objects of other files, in no known order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info)
{
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& added = *owned;
    const bool nameTaken = _byName.contains(added.name);
    const bool typeTaken = added.type != std::type_index(typeid(void)) && _byType.contains(added.type);
    if (nameTaken || typeTaken)
    {
        // Logging is safe this early: the log keeps its sinks in a function-local static.
        Log::Error("Type '" + added.name + "' is registered twice; keeping the first");
        _duplicates.push_back(added.name);
        _rejected.push_back(std::move(owned));
        return added;
    }
    _types.push_back(std::move(owned));
    // The key views the name inside the heap TypeInfo, which never moves.
    _byName.emplace(added.name, &added);
    _byType.emplace(added.type, &added);
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const
{
    if (const TypeInfo* info = Find(type)) return info->name;
    if (type == std::type_index(typeid(SceneObject))) return "SceneObject";
    if (type == std::type_index(typeid(Transform))) return "Transform";
    if (type == std::type_index(typeid(Component))) return "Component";
    if (type == std::type_index(typeid(Asset))) return "Asset";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
} // namespace Engine
