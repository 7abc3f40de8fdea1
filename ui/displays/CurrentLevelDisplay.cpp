/*
 * Reads a level number once per enable and puts it on the inherited label. OnEnable asks the
 * shared LevelsManager, picks the number by `type` and passes it to BaseDisplay's UpdateNumber,
 * which adds prefix and suffix. Nothing is subscribed to, so there is no OnDisable counterpart.
 */
#include "ui/displays/CurrentLevelDisplay.h"

#include "core/levels/LevelsManager.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::Modules::LevelsSystem
{
namespace
{
using Type = CurrentLevelDisplay::CurrentLevelType;

const Engine::EnumNames<Type> typeNames({{Type::CurrentLevel, "CurrentLevel"},
                                         {Type::NextLevel, "NextLevel"},
                                         {Type::CurrentContinuesLevel, "CurrentContinuesLevel"},
                                         {Type::NextContinuesLevel, "NextContinuesLevel"}});

const auto registration = Engine::ComponentType<CurrentLevelDisplay>("CurrentLevelDisplay")
                              .Field("prefix", &CurrentLevelDisplay::prefix)
                              .Field("suffix", &CurrentLevelDisplay::suffix)
                              .Field("text", &CurrentLevelDisplay::text)
                              .Field("type", &CurrentLevelDisplay::type);
} // namespace

std::string CurrentLevelDisplay::GetDisplayName() const
{
    std::string_view name = "CurrentLevel";
    Engine::EnumNames<Type>::TryGetName(type, name);
    return "LevelDisplay => " + std::string(name);
}

void CurrentLevelDisplay::OnEnable()
{
    // Looked up again at each enable rather than kept, so a manager set up after an earlier failed
    // enable is found the next time.
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels)
    {
        Engine::Log::Warning("CurrentLevelDisplay on '" + Owner().Name() + "': no LevelsManager was set up");
        return;
    }
    // There is no default case: a stored value outside the four members, such as 2, leaves the
    // label text as it was.
    switch (type)
    {
    case Type::CurrentLevel:
        UpdateNumber(levels->GetCurrentLevel()->LevelIndex());
        break;
    case Type::NextLevel:
        // Plain arithmetic with no check against the level count: with the current level at index
        // 12 of 12 this shows 13.
        UpdateNumber(levels->GetCurrentLevel()->LevelIndex() + 1);
        break;
    case Type::CurrentContinuesLevel:
        UpdateNumber(levels->CurrentContinuesLevelIndex());
        break;
    case Type::NextContinuesLevel:
        UpdateNumber(levels->CurrentContinuesLevelIndex() + 1);
        break;
    }
}
} // namespace Loomwork::Modules::LevelsSystem
