#pragma once

#include <cstdint>

namespace Loomwork::Modules::ScoreSystem
{
// Which figure of a score a display shows. Named "CurrentScore" / "BestScore" in data files.
enum class ScoreType : std::int32_t
{
    CurrentScore = 0,
    BestScore = 1
};
} // namespace Loomwork::Modules::ScoreSystem
