/*
 * Links the achievement service to the on-screen notifications by holding a subscription to the
 * manager's completion event between OnEnable and OnDisable.
 */
#include "modules/achievements/AchievementsNotification.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/achievements/AchievementManager.h"
#include "ui/popups/NotificationManager.h"

#include <fmt/format.h>

namespace Loomwork::Modules::AchievementSystem
{
namespace
{
const auto registration = Engine::ComponentType<AchievementsNotification>("AchievementsNotification");
} // namespace

void AchievementsNotification::OnEnable()
{
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager)
    {
        Engine::Log::Warning(fmt::format(
            "AchievementsNotification on '{}': no achievement service is set up yet", Owner().Name()));
        return;
    }
    // Remembered because Instance() may return another manager later, while the subscription id
    // belongs to this one.
    _manager = manager;
    _subscription = manager->OnAnyAchievementCompleted.Subscribe(
        [](Achievement& achievement)
        {
            // Looked up at each completion, so the notification service may be set up after this
            // component is enabled; while there is none, the completion is not shown.
            if (auto* notifications = NotificationSystem::NotificationManager::Instance())
                notifications->Notify(achievement.Description(), 2.0f,
                                      NotificationSystem::NotificationIconType::Idle, true);
        });
}

void AchievementsNotification::OnDisable()
{
    // The service may be gone already when both end with their scene.
    if (AchievementManager* manager = _manager.Get())
        manager->OnAnyAchievementCompleted.Unsubscribe(_subscription);
    // Cleared so that a later disable without a successful enable has nothing to unsubscribe.
    _manager.Reset();
    _subscription = 0;
}
} // namespace Loomwork::Modules::AchievementSystem
