#pragma once

#include "engine/assets/FieldCodecs.h"

#include <string_view>

namespace Kestrune::World
{
// A number of the level data that a file may set only within [Range::Min, Range::Max]: a value outside
// it (or not finite) is a load error naming the file and the field, so a typo cannot make enemies that
// never die or a kill that pays billions. Reads and converts like a float.
template <class Range> struct LevelFactor
{
    LevelFactor(float v = Range::Default) : value(v) {}
    operator float() const { return value; }
    float value;
};

// A level's health or reward multiplier: from a tenth to a hundred times the enemy's own value.
struct ScaleRange
{
    static constexpr float Min = 0.1f;
    static constexpr float Max = 100.0f;
    static constexpr float Default = 1.0f;
};
// What each level past the authored ones adds to a factor: from nothing to the factor again.
struct GrowthRange
{
    static constexpr float Min = 0.0f;
    static constexpr float Max = 1.0f;
    static constexpr float Default = 0.0f;
};

using LevelScale = LevelFactor<ScaleRange>;
using LevelGrowth = LevelFactor<GrowthRange>;

// The refusal of a number outside [min, max]; always false.
bool FailOutOfRange(float value, float min, float max, Engine::LoadContext& context);
} // namespace Kestrune::World

namespace Engine
{
template <class Range> struct FieldCodec<Kestrune::World::LevelFactor<Range>, void>
{
    using Factor = Kestrune::World::LevelFactor<Range>;
    static bool Read(const nlohmann::json& json, Factor& out, LoadContext& context)
    {
        float read = 0.0f;
        if (!FieldCodec<float>::Read(json, read, context)) return false;
        if (!(read >= Range::Min && read <= Range::Max))
            return Kestrune::World::FailOutOfRange(read, Range::Min, Range::Max, context);
        out.value = read;
        return true;
    }
    static nlohmann::json Write(const Factor& factor) { return factor.value; }
    static void Copy(const Factor& source, Factor& target, const CloneMap&) { target = source; }
};
} // namespace Engine
