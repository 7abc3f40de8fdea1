/*
 * Turns a live object tree or a data asset into JSON, driven by the field tables in TypeRegistry.
 * DumpObject recurses through the children. Both entry points look an instance up by its runtime
 * type and hand it to DumpFields, which lets each registered field write its own value. An
 * unregistered component is skipped, while an unregistered asset still appears, with a null type
 * and empty fields.
 */
#include "engine/assets/Dump.h"

#include "engine/assets/Asset.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
nlohmann::json DumpFields(const TypeInfo& type, EngineObject& instance)
{
    nlohmann::json fields = nlohmann::json::object();
    // The field writers take an untyped pointer, so self first converts the base pointer to the
    // address they expect; the two can differ when a type has several bases.
    const void* self = type.self(&instance);
    for (const FieldInfo& field : type.fields)
        fields[field.name] = field.write(self);
    return fields;
}
} // namespace

nlohmann::json DumpObject(const SceneObject& object)
{
    nlohmann::json out = nlohmann::json::object();
    out["name"] = object.Name();
    out["active"] = object.ActiveSelf();
    out["position"] = FieldCodec<Vector3>::Write(object.GetTransform().Position());
    nlohmann::json components = nlohmann::json::array();
    for (const auto& owned : object.Components())
    {
        const Component& component = *owned;
        const TypeInfo* type = TypeRegistry::Instance().Find(typeid(component));
        if (!type) continue;
        // The field writers only read; self needs a non-const pointer to convert it.
        components.push_back(
            {{"type", type->name}, {"fields", DumpFields(*type, const_cast<Component&>(component))}});
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : object.Children())
        children.push_back(DumpObject(*child));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json DumpAsset(const Asset& asset)
{
    nlohmann::json out = nlohmann::json::object();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeid(asset));
    out["type"] = type ? nlohmann::json(type->name) : nlohmann::json(nullptr);
    out["name"] = asset.Name();
    out["path"] = asset.Path();
    out["fields"] = type ? DumpFields(*type, const_cast<Asset&>(asset)) : nlohmann::json::object();
    return out;
}
} // namespace Engine
