#include "engine/assets/TypeRegistry.h"

#include "engine/log/Log.h"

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
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info)
{
    for (auto& existing : _types)
        if (existing->name == info.name)
        {
            Log::Error("Type '" + info.name + "' is registered twice; keeping the first");
            return *existing;
        }
    _types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *_types.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    for (const auto& t : _types)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    for (const auto& t : _types)
        if (t->type == type) return t.get();
    return nullptr;
}
} // namespace Engine
