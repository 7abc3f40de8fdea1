/*
 * Passes setup and saving on to each listed achievement and relays their completions: an
 * achievement gets this manager in Setup and calls back OnAchievementCompleted when it completes.
 */
#include "modules/achievements/AchievementManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/SaveBatch.h"

#include <fmt/format.h>

namespace Loomwork::Modules::AchievementSystem
{
namespace
{
const auto registration = Engine::ComponentType<AchievementManager>("AchievementManager")
                              .Field("allAchievements", &AchievementManager::allAchievements);
} // namespace

void AchievementManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    // Set before the loop, so Instance() already returns this manager while the achievements are
    // being set up.
    s_instance = this;
    for (std::size_t i = 0; i < allAchievements.size(); ++i)
    {
        if (allAchievements[i])
            allAchievements[i]->Setup(*this);
        else
            Engine::Log::Warning(
                fmt::format("AchievementManager on '{}': allAchievements entry {} is empty and is "
                            "skipped",
                            Owner().Name(), i));
    }
}

void AchievementManager::Save()
{
    // The batch lasts as long as this local, so the loop must stay in its scope for the writes to
    // count as one.
    const Shared::SaveBatch batch;
    for (Achievement* achievement : allAchievements)
        if (achievement) achievement->Save();
}

void AchievementManager::OnAchievementCompleted(Achievement& achievement)
{
    Engine::Log::Info("Complete " + achievement.AchievementName());
    OnAnyAchievementCompleted.Invoke(achievement);
}
} // namespace Loomwork::Modules::AchievementSystem
