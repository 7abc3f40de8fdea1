#pragma once
// JSON forms of the value types the interface components keep in editor fields, for the field
// codecs of the type registry: Vector2 as [x, y], Color as [r, g, b, a] (alpha optional), and the
// toolkit's enumerations by member name ("MiddleCenter") or by number. Conversion errors throw
// nlohmann's exceptions, which the registry's readers turn into refused fields.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace Engine
{
inline void to_json(nlohmann::json& j, const Vector2& v)
{
    j = nlohmann::json::array({v.x, v.y});
}
inline void from_json(const nlohmann::json& j, Vector2& v)
{
    if (!j.is_array() || j.size() != 2) throw std::invalid_argument("expected [x, y]");
    v = {j.at(0).get<float>(), j.at(1).get<float>()};
}

inline void to_json(nlohmann::json& j, const Color& c)
{
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}
inline void from_json(const nlohmann::json& j, Color& c)
{
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::invalid_argument("expected [r, g, b, a]");
    c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
         j.size() == 4 ? j.at(3).get<float>() : 1.0f};
}

namespace UiCodec
{
// Reads an enumeration written as one of `names` (index = value) or as its number.
template <class E, std::size_t N>
E ReadEnum(const nlohmann::json& j, const std::array<std::string_view, N>& names)
{
    if (j.is_string())
    {
        const auto text = j.get<std::string>();
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == text) return static_cast<E>(i);
        throw std::invalid_argument("unknown name");
    }
    if (!j.is_number_integer()) throw std::invalid_argument("expected a name or a whole number");
    const auto i = j.get<std::int64_t>();
    if (i < 0 || i >= static_cast<std::int64_t>(N)) throw std::out_of_range("value out of range");
    return static_cast<E>(i);
}
template <class E, std::size_t N> nlohmann::json WriteEnum(E e, const std::array<std::string_view, N>& names)
{
    const auto i = static_cast<std::size_t>(e);
    return i < N ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<std::int64_t>(i));
}

inline constexpr std::array<std::string_view, 9> AlignmentNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
} // namespace UiCodec

inline void to_json(nlohmann::json& j, Alignment a)
{
    j = UiCodec::WriteEnum(a, UiCodec::AlignmentNames);
}
inline void from_json(const nlohmann::json& j, Alignment& a)
{
    a = UiCodec::ReadEnum<Alignment>(j, UiCodec::AlignmentNames);
}
} // namespace Engine
