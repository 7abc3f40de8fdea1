#pragma once

#include "core/IGameStateListener.h"
#include "core/ISetup.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Loomwork::Modules::LevelsSystem
{
class LevelData;
}

namespace Loomwork::Modules::AnalyticsSystem
{
// Follows the game state and writes a progression line at the start, win and loss of each level.
// Sends nothing anywhere. The level is captured when play starts, because by the time Win is
// announced the levels manager has already moved on. With no levels manager set up nothing is
// captured and the lines name no level.
class AnalyticsManager : public Engine::Component, public Core::ISetup, public Core::IGameStateListener
{
public:
    // Write the progression lines.
    bool debugMode = true;

    void Setup(Core::LoomworkManager& loomworkManager) override;
    void OnGameStateChanged(Core::GameState newState, Core::GameState oldState) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<LevelsSystem::LevelData> _currentLevel;
};
} // namespace Loomwork::Modules::AnalyticsSystem
