/*
 * Colours a row of star images when a game is won, driven by two actions on the game action bus.
 * StartGame stores the level in _level and WinGame reads its stars; other actions are ignored.
 */
#include "ui/displays/LevelStarsDisplay.h"

#include "core/GameStateEvent.h"
#include "core/levels/LevelData.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Loomwork::Modules::LevelsSystem
{
namespace
{
const auto registration = Engine::ComponentType<LevelStarsDisplay>("LevelStarsDisplay")
                              .Field("stars", &LevelStarsDisplay::stars)
                              .Field("earnedColor", &LevelStarsDisplay::earnedColor)
                              .Field("missingColor", &LevelStarsDisplay::missingColor);
} // namespace

void LevelStarsDisplay::OnEnable()
{
    Core::GameActionEvent::AddListener(this);
}

void LevelStarsDisplay::OnDisable()
{
    Core::GameActionEvent::RemoveListener(this);
}

void LevelStarsDisplay::OnGameAction(Core::GameAction action)
{
    const LevelsManager* levels = LevelsManager::Instance();
    // Holding the level from the start ties the win to the level that was played, even if
    // GetCurrentLevel has changed since. Endless games store null, so a win there paints each star
    // as missing.
    if (action == Core::GameAction::StartGame)
        _level = levels && !levels->Endless() ? levels->GetCurrentLevel() : nullptr;
    else if (action == Core::GameAction::WinGame)
        Show(_level ? _level->LevelStars() : 0);
}

void LevelStarsDisplay::Show(int earned)
{
    // With earned = 2 and three images, indices 0 and 1 get earnedColor and index 2 missingColor.
    // Empty entries are skipped but still use up their index.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (Engine::Image* star = stars[i].Get())
            star->color = static_cast<int>(i) < earned ? earnedColor : missingColor;
}
} // namespace Loomwork::Modules::LevelsSystem
