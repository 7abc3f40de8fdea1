#pragma once
// Field codecs for small plain structs held by components (a material, an animator state, a feedback
// effect): in files such a struct is a JSON object whose keys are its member names. Unknown keys are
// errors; absent keys keep the member's constructor default. Describe a struct once, next to it:
//   template <> struct RecordLayout<Material>
//   {
//       static constexpr auto Fields()
//       {
//           return std::tuple{RecordMember("name", &Material::name), RecordMember("color",
//           &Material::color)};
//       }
//   };
// Members may be of any type that has a FieldCodec, records and std::vector of records included.

#include "engine/assets/FieldCodecs.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Engine
{
template <class T> struct RecordLayout;

template <class T, class M> struct RecordMemberInfo
{
    using Member = M;
    std::string_view name;
    M T::*member;
};

template <class T, class M> constexpr RecordMemberInfo<T, M> RecordMember(std::string_view name, M T::*member)
{
    return {name, member};
}

template <class T>
concept DescribedRecord = requires
{
    RecordLayout<T>::Fields();
};

template <class T> struct FieldCodec<T, std::enable_if_t<DescribedRecord<T>>>
{
    static bool Read(const nlohmann::json& value, T& out, LoadContext& context)
    {
        if (!value.is_object()) return context.Fail("expected an object with the keys: " + KeyList());
        bool ok = true;
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            const std::string& key = it.key();
            LoadContext::Scope scope(context, key);
            bool known = false;
            std::apply(
                [&](const auto&... m) {
                    ((m.name == key ? (known = true, ok = ReadMember(*it, out.*(m.member), context) && ok)
                                    : false),
                     ...);
                },
                RecordLayout<T>::Fields());
            if (!known) ok = context.Fail("unknown key '" + key + "'; expected one of: " + KeyList());
        }
        return ok;
    }

    static nlohmann::json Write(const T& value)
    {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... m) {
                ((object[std::string(m.name)] =
                      FieldCodec<MemberType<decltype(m)>>::Write(value.*(m.member))),
                 ...);
            },
            RecordLayout<T>::Fields());
        return object;
    }

    static void Copy(const T& source, T& target, const CloneMap& map)
    {
        std::apply(
            [&](const auto&... m) {
                (FieldCodec<MemberType<decltype(m)>>::Copy(source.*(m.member), target.*(m.member), map), ...);
            },
            RecordLayout<T>::Fields());
    }

private:
    template <class Info> using MemberType = typename std::remove_cvref_t<Info>::Member;

    template <class M> static bool ReadMember(const nlohmann::json& value, M& member, LoadContext& context)
    {
        return FieldCodec<M>::Read(value, member, context);
    }

    static std::string KeyList()
    {
        std::string text;
        std::apply([&](const auto&... m) { ((text.append(text.empty() ? "" : ", ").append(m.name)), ...); },
                   RecordLayout<T>::Fields());
        return text;
    }
};
} // namespace Engine
