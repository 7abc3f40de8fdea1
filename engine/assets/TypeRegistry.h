#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{
class LoadContext;
class CloneMap;
class Template;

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
    // Converts a Component* / Asset* of this type to void* for the field functions. It never changes
    // the object, so readers pass a const one through const_cast.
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
    // Registers a type. A second type under a taken name (or a C++ type registered twice) is kept
    // aside, so its registration object stays valid, but lookups find the first; see Duplicates().
    TypeInfo& Add(TypeInfo info);
    // Null when no type has that name (or that exact C++ type).
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered name of a C++ type, or a readable stand-in ("Transform", "SceneObject", the
    // compiler's name) for messages about types that are not registered.
    std::string NameOf(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }
    // Names registered more than once (a programming error; registration runs before any log sink).
    const std::vector<std::string>& Duplicates() const { return _duplicates; }

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<std::unique_ptr<TypeInfo>> _rejected;
    std::vector<std::string> _duplicates;
    std::unordered_map<std::string_view, const TypeInfo*> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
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
    // `member` may belong to a base class of T.
    template <class M, class Owner> ComponentType& Field(std::string name, M Owner::*member)
    {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or of its base");
        _info->fields.push_back(Detail::MakeField<T, M>(std::move(name), static_cast<M T::*>(member)));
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
    template <class M, class Owner> AssetType& Field(std::string name, M Owner::*member)
    {
        static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or of its base");
        _info->fields.push_back(Detail::MakeField<T, M>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }
    // A Template field (or list of them) whose templates are built when first used instead of when
    // the asset loads: for assets that name many templates of which a run uses few. A missing file
    // still fails the load; what a named file holds is checked, and its errors logged, at first use.
    template <class M, class Owner> AssetType& FieldBuiltOnUse(std::string name, M Owner::*member);

private:
    TypeInfo* _info;
};
} // namespace Engine

#include "engine/assets/TypeRegistry.inl"
