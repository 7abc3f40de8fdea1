/*
 * Holds the non-template halves of the field codecs: readers that turn JSON into numbers, strings,
 * vectors, rotations and colours, plus the matching writers. The array forms go through
 * ReadNumbers and then ReadNumber, so size, type and range checks sit in one place. A reader
 * assigns its output only after its whole value has been checked, so a failed read leaves the
 * field as it was and reports the reason through the LoadContext.
 */
#include "engine/assets/FieldCodecs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace Engine
{
namespace Detail
{
// Walks up from the object collecting pointers to the names, then joins them in reverse: an object
// Child under Root gives "Root/Child".
nlohmann::json WriteObjectReference(const SceneObject* object)
{
    if (!object) return nullptr;
    std::vector<const std::string*> names;
    for (const SceneObject* o = object; o; o = o->Parent())
        names.push_back(&o->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        if (!path.empty()) path.push_back('/');
        path.append(**it);
    }
    return path;
}

bool FailMissingComponent(const SceneObject& target, const std::string& typeName, LoadContext& context)
{
    return context.Fail(fmt::format("object '{}' has no {} component",
                                    WriteObjectReference(&target).get<std::string>(), typeName));
}

bool FailWrongAssetType(const Asset& asset, const std::string& expected, LoadContext& context)
{
    const std::string_view actual = asset.TypeName();
    return context.Fail(
        fmt::format("'{}' is a {}, not a {}", asset.Path(), actual.empty() ? "?" : actual, expected));
}
} // namespace Detail

namespace
{
bool ReadNumber(const nlohmann::json& value, float& out, LoadContext& context)
{
    if (!value.is_number()) return context.Fail("expected a number");
    // The range is checked as a double, before narrowing, because converting an out-of-range
    // double to float is undefined. 1e39 is above FLT_MAX (about 3.4e38) and is refused.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        return context.Fail("number out of range");
    out = static_cast<float>(d);
    return true;
}

// Reads [a, b, ...] of exactly `count` numbers (or between `count` and `maxCount`).
bool ReadNumbers(const nlohmann::json& value, float* out, std::size_t count, std::size_t maxCount,
                 LoadContext& context)
{
    // The upper bound also protects the caller's array: out must have room for maxCount floats,
    // and the loop writes one per element.
    const bool sizeOk = value.is_array() && value.size() >= count && value.size() <= maxCount;
    if (!sizeOk)
    {
        if (count == maxCount) return context.Fail(fmt::format("expected an array of {} numbers", count));
        return context.Fail(fmt::format("expected an array of {} to {} numbers", count, maxCount));
    }
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        LoadContext::Scope scope(context, i);
        if (!ReadNumber(value[i], out[i], context)) return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool FieldCodec<int>::Read(const nlohmann::json& value, int& out, LoadContext& context)
{
    // Parsed non-negative integers are stored unsigned, and is_number_integer is true for them
    // too, so this branch has to come first: read as int64, a value above its maximum would wrap
    // to a negative one. 3000000000 is refused here because INT_MAX is 2147483647; 5.0 is stored
    // as a float and falls through to the last error.
    if (value.is_number_unsigned())
    {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return context.Fail("integer out of range");
        out = static_cast<int>(u);
        return true;
    }
    if (value.is_number_integer())
    {
        const auto i = value.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return context.Fail("integer out of range");
        out = static_cast<int>(i);
        return true;
    }
    return context.Fail("expected an integer");
}

bool FieldCodec<float>::Read(const nlohmann::json& value, float& out, LoadContext& context)
{
    return ReadNumber(value, out, context);
}

bool FieldCodec<bool>::Read(const nlohmann::json& value, bool& out, LoadContext& context)
{
    if (!value.is_boolean()) return context.Fail("expected true or false");
    out = value.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& value, std::string& out, LoadContext& context)
{
    if (!value.is_string()) return context.Fail("expected a string");
    out = value.get<std::string>();
    return true;
}

bool FieldCodec<Vector2>::Read(const nlohmann::json& value, Vector2& out, LoadContext& context)
{
    float v[2] = {};
    if (!ReadNumbers(value, v, 2, 2, context)) return false;
    out = {v[0], v[1]};
    return true;
}

nlohmann::json FieldCodec<Vector2>::Write(const Vector2& value)
{
    // A list of plain numbers becomes a JSON array; only a list made wholly of string-and-value
    // pairs would become an object.
    return {value.x, value.y};
}

bool FieldCodec<Vector3>::Read(const nlohmann::json& value, Vector3& out, LoadContext& context)
{
    float v[3] = {};
    if (!ReadNumbers(value, v, 3, 3, context)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

nlohmann::json FieldCodec<Vector3>::Write(const Vector3& value)
{
    return {value.x, value.y, value.z};
}

bool FieldCodec<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, LoadContext& context)
{
    float v[3] = {};
    if (!ReadNumbers(value, v, 3, 3, context)) return false;
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

nlohmann::json FieldCodec<Quaternion>::Write(const Quaternion& value)
{
    // The angles are derived from the rotation, as the ones read from a file are not kept.
    return FieldCodec<Vector3>::Write(value.EulerAngles());
}

bool FieldCodec<Color>::Read(const nlohmann::json& value, Color& out, LoadContext& context)
{
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        int channels[4] = {0, 0, 0, 255};
        bool digitsOk = shapeOk;
        // Takes two digits per channel from index 1 on. The allowed lengths 7 and 9 are odd, so
        // text[i + 1] stays inside the string. "#FF8000" gives 255, 8 * 16 + 0 = 128 and 0, with
        // alpha left at 255. A bad digit ends the loop, and the channels are then discarded.
        for (std::size_t i = 1; digitsOk && i < text.size(); i += 2)
        {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            digitsOk = high >= 0 && low >= 0;
            channels[(i - 1) / 2] = high * 16 + low;
        }
        if (!digitsOk) return context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = {static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
               static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f};
        return true;
    }
    if (!value.is_array()) return context.Fail("expected a colour: [r, g, b, a] or \"#RRGGBBAA\"");
    // Alpha starts at 1, so a three-number array is opaque. Numbers in an array are used as given,
    // not divided by 255.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!ReadNumbers(value, v, 3, 4, context)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

nlohmann::json FieldCodec<Color>::Write(const Color& value)
{
    return {value.r, value.g, value.b, value.a};
}
} // namespace Engine
