/*
 * Ties each ScoreType value to its text name, in one table built during static initialization.
 */
#include "modules/scores/ScoreType.h"

#include "engine/assets/EnumNames.h"

namespace Loomwork::Modules::ScoreSystem
{
namespace
{
const Engine::EnumNames<ScoreType> names({{ScoreType::CurrentScore, "CurrentScore"},
                                          {ScoreType::BestScore, "BestScore"}});
} // namespace
} // namespace Loomwork::Modules::ScoreSystem
