#pragma once

#include "core/ISetup.h"
#include "core/levels/LevelData.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Loomwork::Modules::LevelsSystem
{
// The framework service that knows which level the player is on. It keeps the current level (1 to
// levelsCount, back to 1 after the last) and the continuous level number (never wraps) in the save
// store, written at every framework save; builds one LevelData per level at setup (stars from the
// preference store); and opens the scene of the current level or of a level picked in the levels
// menu. Three shapes: one scene for every level (the default, mainSceneName), one scene per level
// (scene name = level name), or endless (no level list; the number just grows).
//
// Choices: a levelsCount below 1 outside endless mode is read as 1, with a warning at setup. Opening a
// level with no scene loader set up logs a warning and loads nothing; OpenCustomLevel with no level
// is refused with a warning. Before setup GetCurrentLevel builds the level from the counters. A stored
// counter below 1 reads as 1 in every mode, with a warning naming its key; both counters stop at the
// largest int instead of wrapping (an endless game, or a store edited by hand).
class LevelsManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelKey";
    static constexpr std::string_view CurrentContinuesLevelKey = "CurrentContinuesLevelKey";

    // The scene every level opens in one-scene mode.
    std::string mainSceneName = "Game";
    // Level names are this prefix followed by the level number.
    std::string levelPrefix = "Level ";
    // Number of levels when not endless.
    int levelsCount = 100;
    bool endless = false;
    bool useOneScene = true;

    // The levels manager set up last; null before setup and once it is freed.
    static LevelsManager* Instance() { return s_instance.Get(); }

    bool Endless() const { return endless; }
    bool UseOneScene() const { return useOneScene; }
    const std::string& MainSceneName() const { return mainSceneName; }
    // 1-based current level as stored, at least 1 (it may lie above levelsCount; lookups clamp it).
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    // Level number that keeps counting across wraps.
    int CurrentContinuesLevelIndex() const { return _currentContinuesLevelIndex; }

    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Writes both counters to the save store, changed or not.
    void Save() override;

    // One entry per level, index 0 is level 1; empty in endless mode. The entries live for the run.
    const std::vector<std::shared_ptr<LevelData>>& GetAllLevels() const { return _allLevels; }
    // The level being or about to be played: the picked one while pending, else the current one
    // (in endless mode a new object on every call).
    std::shared_ptr<LevelData> GetCurrentLevel() const;
    // Plays a level picked by the player (ignored in endless mode). Picking the current level itself
    // plays on normally.
    void OpenCustomLevel(const std::shared_ptr<LevelData>& customLevel);
    // Loads mainSceneName in one-scene mode, else the scene named after the current level.
    void OpenCurrentLevel();
    bool HasCustomLevelToOpen() const { return _hasCustomLevelToOpen; }

    // The game manager's notices: start, win (with stars), loss and restart of the current level.
    void StartCurrentLevel();
    void WinCurrentLevel(int stars = 1);
    void LoseCurrentLevel();
    void EndCurrentLevel();

private:
    int LevelCount() const { return levelsCount < 1 ? 1 : levelsCount; }
    std::shared_ptr<LevelData> MakeLevel(int index) const;

    static inline Engine::Ref<LevelsManager> s_instance;

    int _currentLevelIndex = 1;
    int _currentContinuesLevelIndex = 1;
    std::vector<std::shared_ptr<LevelData>> _allLevels;
    bool _hasCustomLevelToOpen = false;
    std::shared_ptr<LevelData> _customLevelToOpen;
};
} // namespace Loomwork::Modules::LevelsSystem
