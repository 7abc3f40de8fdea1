#pragma once

#include <string>
#include <string_view>

namespace Loomwork::Modules::LevelsSystem
{
// One level: its name (prefix plus number), its 1-based number and the best star count, kept in the
// preference store under "Stars" followed by the name. Built with the current runtime's stores.
class LevelData
{
public:
    static constexpr std::string_view StarsKeyPrefix = "Stars";

    // Reads the level's stars from the preference store (0 when none were recorded).
    LevelData(std::string levelName, int levelIndex);

    const std::string& LevelName() const { return _levelName; }
    int LevelIndex() const { return _levelIndex; }
    // Best star count recorded; follows later wins.
    int LevelStars() const { return _levelStars; }
    // The level had stars when this object was built; not updated afterwards.
    bool LevelPlayed() const { return _levelPlayed; }
    // "Stars" + LevelName().
    std::string StarsKey() const;

    // Each writes its progression line ("Start Level ...", ...), whatever the debug switches say.
    void StartLevel() const;
    void LoseLevel() const;
    void EndLevel() const;
    // Logs the win; raises and stores the stars only when `stars` beats the record.
    void WinLevel(int stars);

private:
    std::string _levelName;
    int _levelIndex;
    int _levelStars = 0;
    bool _levelPlayed = false;
};
} // namespace Loomwork::Modules::LevelsSystem
