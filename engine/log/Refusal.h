#pragma once

#include <string_view>

namespace Engine
{
// One warning for an operation that refuses a caller's bad input: "<operation> refused: <reason>",
// then "; <instead>" when the caller has a way that works. Internal invariants are not refusals: they
// are debug assertions.
void Refuse(std::string_view operation, std::string_view reason, std::string_view instead = {});
} // namespace Engine

// Refuses and returns (with the value given after `instead`, if any) when `condition` holds.
#define ENGINE_REFUSE_IF(condition, operation, reason, instead, ...)                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (condition)                                                                                       \
        {                                                                                                    \
            ::Engine::Refuse(operation, reason, instead);                                                    \
            return __VA_ARGS__;                                                                              \
        }                                                                                                    \
    } while (false)
