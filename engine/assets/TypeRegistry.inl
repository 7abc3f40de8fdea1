#pragma once
// Template parts of TypeRegistry.h.

#include "engine/assets/FieldCodecs.h"

namespace Engine
{
namespace Detail
{
template <class T, class M>
FieldInfo MakeField(std::string name, M T::*member)
{
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](const nlohmann::json& j, void* instance, LoadContext& ctx) {
        return FieldCodec<M>::Read(j, static_cast<T*>(instance)->*member, ctx);
    };
    f.write = [member](const void* instance) {
        return FieldCodec<M>::Write(static_cast<const T*>(instance)->*member);
    };
    f.copy = [member](const void* source, void* target, const CloneMap& map) {
        FieldCodec<M>::Copy(static_cast<const T*>(source)->*member, static_cast<T*>(target)->*member, map);
    };
    return f;
}
} // namespace Detail

template <class T>
ComponentType<T>::ComponentType(std::string name)
{
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeInfo::Kind::Component;
    info.type = typeid(T);
    info.makeComponent = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
    info.self = [](EngineObject* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
    _info = &TypeRegistry::Instance().Add(std::move(info));
}

template <class T>
AssetType<T>::AssetType(std::string name)
{
    static_assert(std::is_base_of_v<Asset, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeInfo::Kind::Asset;
    info.type = typeid(T);
    info.makeAsset = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
    info.self = [](EngineObject* o) -> void* { return static_cast<T*>(static_cast<Asset*>(o)); };
    _info = &TypeRegistry::Instance().Add(std::move(info));
}

template <class T>
template <class M, class Owner>
AssetType<T>& AssetType<T>::FieldBuiltOnUse(std::string name, M Owner::*member)
{
    static_assert(std::is_same_v<M, Template> || std::is_same_v<M, std::vector<Template>>,
                  "only templates are built on use");
    Field(std::move(name), member);
    FieldInfo& field = _info->fields.back();
    field.read = [read = std::move(field.read)](const nlohmann::json& value, void* instance, LoadContext& context) {
        context.SetTemplatesDeferred(true);
        const bool ok = read(value, instance, context);
        context.SetTemplatesDeferred(false);
        return ok;
    };
    return *this;
}
} // namespace Engine
