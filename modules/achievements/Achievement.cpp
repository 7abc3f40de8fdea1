/*
 * Holds the reached flag of one achievement: Setup loads it, Complete sets it in memory and
 * announces it, and Save writes it to the store.
 */
#include "modules/achievements/Achievement.h"

#include "engine/log/Log.h"
#include "modules/achievements/AchievementManager.h"
#include "modules/shared/SaveStoreAccess.h"

#include <fmt/format.h>

namespace Loomwork::Modules::AchievementSystem
{
std::string Achievement::StoreKey() const
{
    return Shared::SaveStoreAccess::Key(AchievementsKey, achievementName);
}

void Achievement::Setup(AchievementManager& achievementManager)
{
    _achievementManager = &achievementManager;
    // Cleared first, so the achievement counts as not reached when no store is available.
    _isAchieved = false;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Achievement " + achievementName, store))
        _isAchieved = store->Load(StoreKey(), false);
}

void Achievement::Complete()
{
    // Both flags are set before anything is announced, so handlers already see IsAchieved() return
    // true.
    _isAchieved = true;
    _hasChanged = true;
    if (AchievementManager* manager = _achievementManager.Get())
        manager->OnAchievementCompleted(*this);
    else
        Engine::Log::Warning(
            fmt::format("Achievement '{}' was completed without a manager that set it up; it is "
                        "not announced",
                        achievementName));
    OnAchieved.Invoke();
}

void Achievement::Save()
{
    // An achievement untouched in this run leaves its stored entry alone.
    if (!_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Achievement " + achievementName, store))
        store->Save(StoreKey(), _isAchieved);
}
} // namespace Loomwork::Modules::AchievementSystem
