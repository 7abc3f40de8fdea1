#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine
{
class LoadContext;
class CloneMap;

// How one field type is read from a data file, written to a dump and copied by a clone.
// Specialised in engine/assets/FieldCodecs.h for numbers, bools, strings, vectors, colours,
// enums, Ref<T> to objects and components, asset pointers, templates and std::vector of those.
template <class M, class Enable = void> struct FieldCodec;

struct FieldInfo
{
    std::string name;
    // Reads the JSON value into the field; on failure reports through the context and returns false.
    std::function<bool(const nlohmann::json&, void* instance, LoadContext&)> read;
    std::function<nlohmann::json(const void* instance)> write;
    // Copies the field from one instance to another; references into the cloned hierarchy are remapped.
    std::function<void(const void* source, void* target, const CloneMap&)> copy;
};

struct TypeInfo
{
    enum class Kind
    {
        Component,
        Asset
    };
    std::string name;
    Kind kind = Kind::Component;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::unique_ptr<Asset>()> makeAsset;
    // Converts a Component* / Asset* of this type to void* for the field functions.
    std::function<void*(EngineObject*)> self;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

// Every component and data-asset type that scene files may name. Types register themselves once,
// next to their class, with ComponentType<T> or AssetType<T>.
class TypeRegistry
{
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
};

namespace Detail
{
template <class T, class M> FieldInfo MakeField(std::string name, M T::*member);
}

// Registration of a component type: a static object in the class's .cpp, for example
//   static const auto registration = Engine::ComponentType<Wallet>("Wallet")
//       .Field("identifier", &Wallet::identifier).Field("startAmount", &Wallet::startAmount);
// Fields are read, cloned and dumped in the order they are listed.
template <class T> class ComponentType
{
public:
    explicit ComponentType(std::string name);
    template <class M> ComponentType& Field(std::string name, M T::*member)
    {
        _info->fields.push_back(Detail::MakeField<T, M>(std::move(name), member));
        return *this;
    }

private:
    TypeInfo* _info;
};

// Registration of a data-asset type, the same way as ComponentType.
template <class T> class AssetType
{
public:
    explicit AssetType(std::string name);
    template <class M> AssetType& Field(std::string name, M T::*member)
    {
        _info->fields.push_back(Detail::MakeField<T, M>(std::move(name), member));
        return *this;
    }

private:
    TypeInfo* _info;
};
} // namespace Engine

#include "engine/assets/TypeRegistry.inl"
