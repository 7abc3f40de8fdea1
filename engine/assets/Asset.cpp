/*
 * Finds the registered name by the object's dynamic type; an unregistered type gives an empty
 * view.
 */
#include "engine/assets/Asset.h"

#include "engine/assets/TypeRegistry.h"

namespace Engine
{
std::string_view Asset::TypeName() const
{
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*this));
    return info ? std::string_view(info->name) : std::string_view();
}
} // namespace Engine
