#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::AchievementSystem
{
class AchievementManager;

// A persistent goal that stays reached once reached. Its state is kept in the save store under
// "AchievementsKey" followed by achievementName, written at framework saves once it changed in the
// run (and at every later save of that run). Concrete kinds derive from it.
//
// Choices: Complete() on an achievement that no manager set up still marks it reached and fires
// OnAchieved, but announces nothing through a manager (a warning says so).
class Achievement : public Engine::Asset
{
public:
    // Store key prefix; the key is this followed directly by achievementName.
    static constexpr std::string_view AchievementsKey = "AchievementsKey";

    // Name, and suffix of the store key.
    std::string achievementName = "Name";
    // The text shown when it is completed.
    std::string description = "Description";

    // After each Complete().
    Engine::Event<> OnAchieved;

    bool IsAchieved() const { return _isAchieved; }
    const std::string& AchievementName() const { return achievementName; }
    const std::string& Description() const { return description; }
    // "AchievementsKey" + achievementName.
    std::string StoreKey() const;

    // Remembers the manager and loads the reached flag (false when nothing is stored).
    virtual void Setup(AchievementManager& achievementManager);
    // Marks it reached and announces it (the manager's event, then OnAchieved), also when it was
    // reached already.
    virtual void Complete();
    // Writes the reached flag when it changed in this run.
    virtual void Save();

protected:
    // Only concrete kinds are made.
    Achievement() = default;

    // Set by changes; never cleared, so a changed achievement is written at every later save.
    bool _hasChanged = false;
    // The manager that set it up; null before that.
    Engine::Ref<AchievementManager> _achievementManager;

private:
    bool _isAchieved = false;
};
} // namespace Loomwork::Modules::AchievementSystem
