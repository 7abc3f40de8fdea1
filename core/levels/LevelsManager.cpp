/*
 * Keeps two level counters and decides which level is played and which scene opens for it. Setup
 * reads the counters and builds the level list; GetCurrentLevel then serves both the opening of
 * scenes and the level notices. A picked level overrides the counter while its flag is set, and
 * outside endless mode a win clears the flag, as a loss or restart does. Wins move the counters in
 * memory only; Save writes them out.
 */
#include "core/levels/LevelsManager.h"

#include "core/scenes/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "modules/shared/Saturate.h"

#include <algorithm>

namespace Loomwork::Modules::LevelsSystem
{
namespace
{
const auto registration = Engine::ComponentType<LevelsManager>("LevelsManager")
                              .Field("mainSceneName", &LevelsManager::mainSceneName)
                              .Field("levelPrefix", &LevelsManager::levelPrefix)
                              .Field("levelsCount", &LevelsManager::levelsCount)
                              .Field("endless", &LevelsManager::endless)
                              .Field("useOneScene", &LevelsManager::useOneScene);

Engine::SaveStore& Saves()
{
    return Engine::Runtime::Current().Service<Engine::Storage>().Saves();
}

// A stored counter, read as 1 (with a warning naming the key) when it is below 1.
int LoadCounter(std::string_view key)
{
    const int stored = Saves().Load(key, 1);
    if (stored >= 1) return stored;
    Engine::Log::Warning("LevelsManager: the stored " + std::string(key) + " " + std::to_string(stored) +
                         " is below 1; using 1");
    return 1;
}

// One more level, held at the largest int rather than wrapping to a negative number.
int NextCounter(int value)
{
    // The sum is made in 64 bits, so adding 1 to 2147483647 does not overflow before the result is
    // held at that value.
    return Shared::SaturateToInt(static_cast<std::int64_t>(value) + 1);
}
} // namespace

void LevelsManager::Setup(Core::LoomworkManager&)
{
    s_instance = this;
    _currentLevelIndex = LoadCounter(CurrentLevelKey);
    _currentContinuesLevelIndex = LoadCounter(CurrentContinuesLevelKey);
    // Cleared before the endless check, so a repeated setup in endless mode leaves no old levels
    // behind.
    _allLevels.clear();
    if (endless) return;
    if (levelsCount < 1)
        Engine::Log::Warning("LevelsManager: levelsCount is " + std::to_string(levelsCount) +
                             ", a game of levels needs at least 1; using 1");
    const int count = LevelCount();
    _allLevels.reserve(static_cast<std::size_t>(count));
    // Numbers start at 1 and go in order, which puts level n at index n - 1, where GetCurrentLevel
    // looks for it.
    for (int i = 1; i <= count; ++i)
        _allLevels.push_back(MakeLevel(i));
    // A level beyond the count stays as it is until a win wraps it; only the lookup clamps it.
    if (_currentLevelIndex > count)
        Engine::Log::Warning("LevelsManager: the stored current level " + std::to_string(_currentLevelIndex) +
                             " is outside 1 to " + std::to_string(count) + "; playing level " +
                             std::to_string(count));
}

void LevelsManager::Save()
{
    Saves().Save(CurrentContinuesLevelKey, _currentContinuesLevelIndex);
    Saves().Save(CurrentLevelKey, _currentLevelIndex);
}

std::shared_ptr<LevelData> LevelsManager::MakeLevel(int index) const
{
    // With the default prefix, index 3 gives "Level 3". Each call makes a new object that reads
    // its stars from the preference store again.
    return std::make_shared<LevelData>(levelPrefix + std::to_string(index), index);
}

std::shared_ptr<LevelData> LevelsManager::GetCurrentLevel() const
{
    if (endless) return MakeLevel(_currentLevelIndex);
    if (_hasCustomLevelToOpen) return _customLevelToOpen;
    // With 100 levels, a stored 120 is looked up as 100, and the counter itself is left alone.
    const int number = std::clamp(_currentLevelIndex, 1, LevelCount());
    // The list is too short before Setup, or if levelsCount was raised afterwards; a fresh level
    // is built instead of reading past the end.
    if (_allLevels.size() < static_cast<std::size_t>(number)) return MakeLevel(number);
    return _allLevels[static_cast<std::size_t>(number - 1)];
}

void LevelsManager::OpenCustomLevel(const std::shared_ptr<LevelData>& customLevel)
{
    if (endless) return;
    if (!customLevel)
    {
        Engine::Log::Warning("LevelsManager: OpenCustomLevel was given no level; nothing is opened");
        return;
    }
    // The earlier pick is dropped first, so the comparison below is made with the counter's level
    // and not with the old pick.
    _hasCustomLevelToOpen = false;
    _customLevelToOpen.reset();
    // Compares pointers, not names: a separate LevelData with the current level's number still
    // counts as a pick.
    if (customLevel != GetCurrentLevel())
    {
        _customLevelToOpen = customLevel;
        _hasCustomLevelToOpen = true;
    }
    OpenCurrentLevel();
}

void LevelsManager::OpenCurrentLevel()
{
    using SceneLoaderSystem::SceneLoader;
    SceneLoader* loader = SceneLoader::Instance();
    // Worked out before the loader check because the warning names the scene.
    const std::string scene = useOneScene ? mainSceneName : GetCurrentLevel()->LevelName();
    if (!loader)
    {
        Engine::Log::Warning("LevelsManager: no SceneLoader was set up; scene '" + scene + "' is not opened");
        return;
    }
    loader->LoadScene(scene);
}

void LevelsManager::StartCurrentLevel()
{
    GetCurrentLevel()->StartLevel();
}

void LevelsManager::LoseCurrentLevel()
{
    GetCurrentLevel()->LoseLevel();
    // Cleared after the notice, since GetCurrentLevel needs the flag to find a picked level; later
    // lookups return to the counter.
    _hasCustomLevelToOpen = false;
}

void LevelsManager::EndCurrentLevel()
{
    GetCurrentLevel()->EndLevel();
    _hasCustomLevelToOpen = false;
}

void LevelsManager::WinCurrentLevel(int stars)
{
    // Endless mode only counts up: no level is notified, stars are ignored and nothing wraps.
    if (endless)
    {
        _currentLevelIndex = NextCounter(_currentLevelIndex);
        _currentContinuesLevelIndex = NextCounter(_currentContinuesLevelIndex);
        return;
    }
    // Must run before the counters move, or the stars would be recorded for the next level.
    GetCurrentLevel()->WinLevel(stars);
    // Winning a picked level records its stars but leaves the player's own progress where it was.
    if (!_hasCustomLevelToOpen)
    {
        _currentLevelIndex = NextCounter(_currentLevelIndex);
        _currentContinuesLevelIndex = NextCounter(_currentContinuesLevelIndex);
        // With 100 levels, winning level 100 makes this counter 101 and so 1 again; the continuous
        // counter is not wrapped.
        if (_currentLevelIndex > LevelCount()) _currentLevelIndex = 1;
    }
    _hasCustomLevelToOpen = false;
}
} // namespace Loomwork::Modules::LevelsSystem
