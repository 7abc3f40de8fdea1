#pragma once

#include "engine/animation/RecordCodec.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Engine
{
// A test of one parameter, part of the way into an AnimatorState.
// In files {"parameter": "Speed", "mode": "Greater", "threshold": 0.5}.
struct AnimatorCondition
{
    enum class Mode : std::uint8_t
    {
        // A trigger parameter is raised (the only mode for triggers).
        Triggered,
        // The value is above the threshold.
        Greater,
        // The value is below the threshold.
        Less,
        // The value equals the threshold exactly (meant for integers).
        Equals,
        NotEquals,
    };

    std::string parameter;
    Mode mode = Mode::Triggered;
    float threshold = 0.0f;
};

// One row of an animator's state table. The table is in priority order: see Animator.
// In files {"name": "Hit", "conditions": [...], "duration": 0.3, "next": "Walk"}.
struct AnimatorState
{
    std::string name;
    // All must hold to enter the state; a state without conditions always may be entered.
    std::vector<AnimatorCondition> conditions;
    // Seconds the state lasts; 0: it lasts until another state takes over.
    float duration = 0.0f;
    // State entered when the duration is over; empty: the first state of the table that may be entered.
    std::string next;
};

template <> struct RecordLayout<AnimatorCondition>
{
    static constexpr auto Fields()
    {
        return std::tuple{RecordMember("parameter", &AnimatorCondition::parameter),
                          RecordMember("mode", &AnimatorCondition::mode),
                          RecordMember("threshold", &AnimatorCondition::threshold)};
    }
};

template <> struct RecordLayout<AnimatorState>
{
    static constexpr auto Fields()
    {
        return std::tuple{RecordMember("name", &AnimatorState::name),
                          RecordMember("conditions", &AnimatorState::conditions),
                          RecordMember("duration", &AnimatorState::duration),
                          RecordMember("next", &AnimatorState::next)};
    }
};
} // namespace Engine
