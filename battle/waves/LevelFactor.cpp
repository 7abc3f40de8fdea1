/*
 * Reports a refused factor through the load context, naming the value and its limits.
 */
#include "battle/waves/LevelFactor.h"

#include <fmt/format.h>

namespace Kestrune::World
{
bool FailOutOfRange(float value, float min, float max, Engine::LoadContext& context)
{
    return context.Fail(fmt::format("{:g} is outside the allowed {:g} to {:g}", value, min, max));
}
} // namespace Kestrune::World
