#pragma once

#include "engine/animation/RecordCodec.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Engine
{
// One named parameter of an Animator. In files {"name": "Speed", "type": "Float", "defaultValue": 0}.
struct AnimatorParameter
{
    enum class Type : std::uint8_t
    {
        // A number; SetFloat / GetFloat.
        Float,
        // A whole number; SetInteger / GetInteger. The default value is rounded.
        Integer,
        // A one-shot flag: SetTrigger raises it, the state it lets in lowers it again.
        Trigger,
    };

    std::string name;
    Type type = Type::Float;
    // Value at creation and after Rebuild (a trigger starts lowered whatever this says).
    float defaultValue = 0.0f;
};

template <> struct RecordLayout<AnimatorParameter>
{
    static constexpr auto Fields()
    {
        return std::tuple{RecordMember("name", &AnimatorParameter::name),
                          RecordMember("type", &AnimatorParameter::type),
                          RecordMember("defaultValue", &AnimatorParameter::defaultValue)};
    }
};
} // namespace Engine
