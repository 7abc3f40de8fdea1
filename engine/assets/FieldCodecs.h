#pragma once
// How each field type is read from a data file, written to a dump and copied by a clone. Used by the
// field tables of TypeRegistry.h; every Read reports its errors through the LoadContext and returns
// false, leaving the field at a valid value.
//
// In files: int (an integer in 32-bit range), float (a number), bool, std::string, Vector2 [x, y],
// Vector3 [x, y, z], Quaternion as Euler degrees [x, y, z], Color [r, g, b, a] / [r, g, b] / "#RRGGBBAA"
// / "#RRGGBB", enumerations by registered name (EnumNames.h; integers are refused), Ref<T> to an object
// or component of the same file ("Root/Child", {"path": ...}, {"id": ...} or null), data assets T* by
// path ("data/wallets/Money.json" or null), Template by path, and std::vector of any of those.

#include "engine/assets/Asset.h"
#include "engine/assets/CloneMap.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{
// Field types without a codec stop the build here, at the registration that names them.
template <class M, class Enable> struct FieldCodec
{
    static_assert(sizeof(M*) == 0, "no FieldCodec for this field type (see engine/assets/FieldCodecs.h)");
};

namespace Detail
{
// Slash-separated names from the top of the object's scene (or template) down to it; null for none.
nlohmann::json WriteObjectReference(const SceneObject* object);
bool FailMissingComponent(const SceneObject& target, const std::string& typeName, LoadContext& context);
bool FailWrongAssetType(const Asset& asset, const std::string& expected, LoadContext& context);

// Field types whose copy is a plain assignment.
template <class M> struct AssignCopy
{
    static void Copy(const M& source, M& target, const CloneMap&) { target = source; }
};
} // namespace Detail

template <> struct FieldCodec<int> : Detail::AssignCopy<int>
{
    static bool Read(const nlohmann::json& value, int& out, LoadContext& context);
    static nlohmann::json Write(const int& value) { return value; }
};

template <> struct FieldCodec<float> : Detail::AssignCopy<float>
{
    static bool Read(const nlohmann::json& value, float& out, LoadContext& context);
    static nlohmann::json Write(const float& value) { return value; }
};

template <> struct FieldCodec<bool> : Detail::AssignCopy<bool>
{
    static bool Read(const nlohmann::json& value, bool& out, LoadContext& context);
    static nlohmann::json Write(const bool& value) { return value; }
};

template <> struct FieldCodec<std::string> : Detail::AssignCopy<std::string>
{
    static bool Read(const nlohmann::json& value, std::string& out, LoadContext& context);
    static nlohmann::json Write(const std::string& value) { return value; }
};

template <> struct FieldCodec<Vector2> : Detail::AssignCopy<Vector2>
{
    static bool Read(const nlohmann::json& value, Vector2& out, LoadContext& context);
    static nlohmann::json Write(const Vector2& value);
};

template <> struct FieldCodec<Vector3> : Detail::AssignCopy<Vector3>
{
    static bool Read(const nlohmann::json& value, Vector3& out, LoadContext& context);
    static nlohmann::json Write(const Vector3& value);
};

// Euler angles in degrees in files and dumps (z, then x, then y, as Quaternion::Euler).
template <> struct FieldCodec<Quaternion> : Detail::AssignCopy<Quaternion>
{
    static bool Read(const nlohmann::json& value, Quaternion& out, LoadContext& context);
    static nlohmann::json Write(const Quaternion& value);
};

template <> struct FieldCodec<Color> : Detail::AssignCopy<Color>
{
    static bool Read(const nlohmann::json& value, Color& out, LoadContext& context);
    static nlohmann::json Write(const Color& value);
};

template <> struct FieldCodec<Template> : Detail::AssignCopy<Template>
{
    static bool Read(const nlohmann::json& value, Template& out, LoadContext& context)
    {
        return context.ReadTemplate(value, out);
    }
    static nlohmann::json Write(const Template& value)
    {
        return value.Path().empty() ? nlohmann::json(nullptr) : nlohmann::json(value.Path());
    }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : Detail::AssignCopy<E>
{
    static bool Read(const nlohmann::json& value, E& out, LoadContext& context)
    {
        if (!EnumNames<E>::IsRegistered()) return context.Fail("this enumeration has no registered names");
        if (!value.is_string()) return context.Fail("expected one of: " + EnumNames<E>::List());
        const std::string& name = value.template get_ref<const std::string&>();
        if (!EnumNames<E>::TryGetValue(name, out))
            return context.Fail("unknown value '" + name + "'; expected one of: " + EnumNames<E>::List());
        return true;
    }
    static nlohmann::json Write(const E& value)
    {
        std::string_view name;
        if (EnumNames<E>::TryGetName(value, name)) return std::string(name);
        // A value outside the table (set by code): the number, so a dump still shows it.
        return static_cast<long long>(value);
    }
};

// A data asset, by path. The asset lives in the AssetDatabase for the whole run.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> : Detail::AssignCopy<T*>
{
    static bool Read(const nlohmann::json& value, T*& out, LoadContext& context)
    {
        out = nullptr;
        if (value.is_null()) return true;
        Asset* asset = nullptr;
        if (!context.ReadAsset(value, asset)) return false;
        out = dynamic_cast<T*>(asset);
        if (!out)
            return Detail::FailWrongAssetType(*asset, TypeRegistry::Instance().NameOf(typeid(T)), context);
        return true;
    }
    static nlohmann::json Write(T* const& value)
    {
        return value ? nlohmann::json(value->Path()) : nlohmann::json(nullptr);
    }
};

// An object of the same file, its Transform, or the first component of type T on it.
template <class T> struct FieldCodec<Ref<T>>
{
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "Ref fields point at scene objects or components");

    static bool Read(const nlohmann::json& value, Ref<T>& out, LoadContext& context)
    {
        out.Reset();
        if (value.is_null()) return true;
        // The field lives in a heap-allocated component that outlives the load, so its address holds.
        Ref<T>* slot = &out;
        return context.ReadReference(value,
                                     [slot](SceneObject& target, LoadContext& c)
                                     {
                                         if constexpr (std::is_same_v<T, SceneObject>)
                                         {
                                             *slot = Ref<T>(&target);
                                             return true;
                                         }
                                         else
                                         {
                                             T* component = target.GetComponent<T>();
                                             if (!component)
                                                 return Detail::FailMissingComponent(
                                                     target, TypeRegistry::Instance().NameOf(typeid(T)), c);
                                             *slot = Ref<T>(component);
                                             return true;
                                         }
                                     });
    }
    static nlohmann::json Write(const Ref<T>& value)
    {
        const T* target = value.Get();
        if constexpr (std::is_same_v<T, SceneObject>)
            return Detail::WriteObjectReference(target);
        else
            return Detail::WriteObjectReference(target ? &target->Owner() : nullptr);
    }
    static void Copy(const Ref<T>& source, Ref<T>& target, const CloneMap& map)
    {
        target = Ref<T>(map.Remap(source.Get()));
    }
};

template <class E> struct FieldCodec<std::vector<E>>
{
    static bool Read(const nlohmann::json& value, std::vector<E>& out, LoadContext& context)
    {
        out.clear();
        if (!value.is_array()) return context.Fail("expected an array");
        // Sized once before reading: references keep the addresses of the elements.
        out.resize(value.size());
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            LoadContext::Scope scope(context, i);
            if constexpr (std::is_same_v<E, bool>)
            {
                bool element = false;
                ok = FieldCodec<bool>::Read(value[i], element, context) && ok;
                out[i] = element;
            }
            else
            {
                ok = FieldCodec<E>::Read(value[i], out[i], context) && ok;
            }
        }
        return ok;
    }
    static nlohmann::json Write(const std::vector<E>& value)
    {
        nlohmann::json array = nlohmann::json::array();
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            if constexpr (std::is_same_v<E, bool>)
                array.push_back(static_cast<bool>(value[i]));
            else
                array.push_back(FieldCodec<E>::Write(value[i]));
        }
        return array;
    }
    static void Copy(const std::vector<E>& source, std::vector<E>& target, const CloneMap& map)
    {
        if constexpr (std::is_same_v<E, bool>)
        {
            target = source;
        }
        else
        {
            target.resize(source.size());
            for (std::size_t i = 0; i < source.size(); ++i)
                FieldCodec<E>::Copy(source[i], target[i], map);
        }
    }
};
} // namespace Engine
