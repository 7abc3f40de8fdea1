/*
 * Turns game state changes into progression log lines while the component is enabled. Entering
 * InGame stores the current level, and the Win and Lose lines read that stored level instead of
 * asking the levels manager again.
 */
#include "core/analytics/AnalyticsManager.h"

#include "core/GameStateEvent.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Loomwork::Modules::AnalyticsSystem
{
namespace
{
const auto registration = Engine::ComponentType<AnalyticsManager>("AnalyticsManager")
                              .Field("debugMode", &AnalyticsManager::debugMode);
} // namespace

void AnalyticsManager::Setup(Core::LoomworkManager&) {}

void AnalyticsManager::OnEnable()
{
    Core::GameStateEvent::AddListener(this);
}

void AnalyticsManager::OnDisable()
{
    Core::GameStateEvent::RemoveListener(this);
}

void AnalyticsManager::OnGameStateChanged(Core::GameState newState, Core::GameState)
{
    using Core::GameState;
    const char* step = nullptr;
    switch (newState)
    {
    case GameState::InGame:
    {
        LevelsSystem::LevelsManager* levels = LevelsSystem::LevelsManager::Instance();
        // Captured before debugMode is checked, so lines switched on in mid-level can still name
        // it. A missing manager clears the earlier capture.
        _currentLevel = levels ? levels->GetCurrentLevel() : nullptr;
        step = "Start";
        break;
    }
    case GameState::Win:
        step = "Win";
        break;
    case GameState::Lose:
        step = "Lose";
        break;
    default:
        // Other states leave here, so step is never null below and the captured level stays as it
        // was.
        return;
    }
    if (!debugMode) return;
    Engine::Log::Info(std::string("Track <color=White>") + step + "</color> Game Progression " +
                      (_currentLevel ? _currentLevel->LevelName() : std::string()));
}
} // namespace Loomwork::Modules::AnalyticsSystem
