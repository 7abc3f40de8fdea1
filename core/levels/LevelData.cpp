/*
 * Holds one level's identity and best stars, read from the preference store on construction and
 * written back when a win beats them. The key contains the name, so a renamed level starts a
 * separate record.
 */
#include "core/levels/LevelData.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace Loomwork::Modules::LevelsSystem
{
namespace
{
Engine::PreferenceStore& Preferences()
{
    return Engine::Runtime::Current().Service<Engine::Storage>().Preferences();
}
} // namespace

LevelData::LevelData(std::string levelName, int levelIndex)
    : _levelName(std::move(levelName)), _levelIndex(levelIndex)
{
    _levelStars = Preferences().GetInt(StarsKey(), 0);
    _levelPlayed = _levelStars > 0;
}

std::string LevelData::StarsKey() const
{
    return std::string(StarsKeyPrefix) + _levelName;
}

void LevelData::StartLevel() const
{
    Engine::Log::Info("Start Level " + _levelName);
}

void LevelData::LoseLevel() const
{
    Engine::Log::Info("Lose Level " + _levelName);
}

void LevelData::EndLevel() const
{
    Engine::Log::Info("End Level " + _levelName);
}

void LevelData::WinLevel(int stars)
{
    Engine::Log::Info("Win Level " + _levelName);
    // An equal count leaves here too: with 2 recorded, a win with 2 writes nothing and a win with
    // 3 stores 3.
    if (_levelStars >= stars) return;
    _levelStars = stars;
    Preferences().SetInt(StarsKey(), stars);
}
} // namespace Loomwork::Modules::LevelsSystem
